# Doxygen input filter for the engine's headers, which use plain // comments. The
# reference shows what a program may use: public members. Line numbers are kept,
# so that warnings point at the header's own lines.
# - The comment block that opens a file describes the file.
# - Every other comment line documents what follows it; a comment after a member
#   on its line documents that member.
# - A comment over a function also documents its overloads declared right below.
# - Protected and private sections are left out (blank lines in their place).
function is_comment(s) { return s ~ /^[ \t]*\/\/( |$)/ }
function count(s, re,   t) { t = s; return gsub(re, "", t) }
function code_of(s,   c) {
  c = s; sub(/[ \t]*\/\/.*$/, "", c); gsub(/"[^"]*"/, "\"\"", c); gsub(/'[^']*'/, "''", c); return c
}
function is_simple_decl(s,   code) {
  code = code_of(s)
  if (code ~ /^[ \t]*$/ || code ~ /^[ \t]*#/ || code ~ /^[ \t]*(public|protected|private)[ \t]*:/) return 0
  if (code ~ /^[ \t]*[{}]/ || count(code, "\\{") != count(code, "\\}")) return 0
  if (code ~ /;[ \t]*$/ || code ~ /\}[ \t]*$/) return 1
  # an enumerator: NAME or NAME = value, followed by a comma
  return code ~ /^[ \t]*[A-Za-z_][A-Za-z0-9_]*([ \t]*=[^;{}]*)?,[ \t]*$/
}
# A comment over a function speaks for its overloads on the lines right below it
# (not for copies and moves the compiler makes).
function func_name(s,   c) {
  c = code_of(s)
  if (c !~ /\(/) return ""
  sub(/\(.*$/, "", c); sub(/^.*[ \t*&~]/, "", c)
  return c
}
function continues_run(s) {
  return is_simple_decl(s) && runfunc != "" && func_name(s) == runfunc && code_of(s) !~ /= *(default|delete)/
}
function has_member_comment(s) {
  return s ~ /[;,{}][ \t]*\/\/ / && !is_comment(s) && s !~ /^[ \t]*\}[ \t]*\/\//
}
function member_comment(s) {
  if (has_member_comment(s)) sub(/[ \t]*\/\/ /, " ///< ", s)
  return s
}
function out(s) { print s }
function text_of(s) { sub(/^[ \t]*\/\/\/ ?/, "", s); return s }
function flush_pending(   i) {
  for (i = 1; i <= ncomment; i++) out(comment[i])
  ncomment = 0
  if (first != "") { out(member_comment(first)); first = "" }
}
# The run's comment, for its first member and then for every other one.
function open_run(   i) {
  runtext = ""
  for (i = 1; i <= ncomment; i++) runtext = runtext (i > 1 ? " " : "") text_of(comment[i])
  for (i = 1; i <= ncomment; i++) out(comment[i])
  ncomment = 0
}
function run_member(s) {
  if (!has_member_comment(s)) return s " ///< " runtext
  return member_comment(s)
}
FNR == 1 { shortname = FILENAME; sub(/^.*src\//, "", shortname) }
BEGIN { banner = 1; nbanner = 0; ncomment = 0; first = ""; grouped = 0; depth = 0; hiding = 0 }
{
  line = $0
  if (banner) {
    if (line ~ /^\/\/( |$)/) {
      sub(/^\/\/ ?/, "", line)
      gsub(/</, "\\&lt;", line)
      ++nbanner
      bannerline[nbanner] = (nbanner == 1 ? "/** \\file " shortname "\n * " : " * ") line
      next
    }
    if (nbanner > 0) {
      bannerline[nbanner] = bannerline[nbanner] " */"
      for (i = 1; i <= nbanner; i++) out(bannerline[i])
    }
    banner = 0
    # "\file NAME" took a line of its own: "#pragma once" gives it back.
    if (nbanner > 0 && line ~ /^#pragma once/) next
  }
  # ServiceImpl<I> implements I: shown as deriving from I, whose documentation its
  # members then take.
  while (match(line, /(Brellik::)?(Service::)?ServiceImpl<[A-Za-z_:]+>/)) {
    impl = substr(line, RSTART, RLENGTH); sub(/^.*ServiceImpl</, "", impl); sub(/>$/, "", impl)
    line = substr(line, 1, RSTART - 1) impl substr(line, RSTART + RLENGTH)
  }
  # The widget templates are made over GUIComponent: shown so, their overrides take
  # the documentation of the component's operations.
  if (line ~ /^template <class Base[^>]*> class [A-Za-z]+ : public Base$/)
    sub(/public Base$/, "public GUIComponent", line)
  # A widget over a template derives from the template itself (no page of its own
  # for each instance).
  if (line ~ /^(template <class Base[^>]*> )?class [A-Za-z]+ : public [A-Za-z]+<(GUIComponent|Base)[^>]*>/)
    sub(/<(GUIComponent|Base)[^>]*>/, "", line)
  code = code_of(line)
  before = depth
  opens = count(code, "\\{"); closes = count(code, "\\}")
  depth += opens - closes
  if (hiding) {
    if ((code ~ /^[ \t]*public[ \t]*:/ && before == hideDepth) || depth < hideDepth) hiding = 0
    else { out(""); next }
  }
  if (code ~ /^[ \t]*(protected|private)[ \t]*:/) {
    flush_pending()
    grouped = 0
    out("")
    hiding = 1; hideDepth = before
    next
  }
  if (grouped) {
    if (continues_run(line)) { out(run_member(line)); next }
    grouped = 0
  }
  if (first != "") {
    # A comment, one declaration, and now a second one: a run.
    if (continues_run(line)) {
      open_run()
      out(member_comment(first)); first = ""
      out(run_member(line))
      grouped = 1
      next
    }
    flush_pending()
  }
  if (is_comment(line)) {
    sub(/\/\//, "///", line)
    # Comments quote XML and templates: text, not HTML.
    gsub(/</, "\\&lt;", line)
    comment[++ncomment] = line
    next
  }
  if (ncomment > 0 && is_simple_decl(line)) { first = line; runfunc = func_name(line); next }
  flush_pending()
  out(member_comment(line))
}
END { flush_pending() }
