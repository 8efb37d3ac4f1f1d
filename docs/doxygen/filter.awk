# Doxygen input filter for the engine's headers, which use plain // comments. The
# reference shows what a program may use: public members. Line numbers are kept,
# so that warnings point at the header's own lines.
# - The comment block that opens a file describes the file.
# - Every other comment line documents what follows it; a comment after a member
#   on its line documents that member.
# - A comment over a run of one-line declarations (no blank line between) speaks
#   for the whole run, as the headers mean it: in a class the run becomes a named
#   member group, elsewhere every member of the run gets the comment.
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
function has_member_comment(s) {
  return s ~ /[;,{}][ \t]*\/\/ / && !is_comment(s) && s !~ /^[ \t]*\}[ \t]*\/\//
}
function member_comment(s) {
  if (has_member_comment(s)) sub(/[ \t]*\/\/ /, " ///< ", s)
  return s
}
function text_of(s) { sub(/^[ \t]*\/\/\/ ?/, "", s); return s }
function flush_pending(   i) {
  for (i = 1; i <= ncomment; i++) print comment[i]
  ncomment = 0
  if (first != "") { print member_comment(first); first = "" }
}
# The run's comment as a named group (in a class) or as every member's text.
function open_run(   i, indent) {
  runtext = ""
  for (i = 1; i <= ncomment; i++) runtext = runtext (i > 1 ? " " : "") text_of(comment[i])
  if (scope[depth] == "class") {
    indent = comment[1]; sub(/[^ \t].*$/, "", indent)
    for (i = 1; i <= ncomment; i++)
      print indent (i == 1 ? "/** @name " : " *  ") text_of(comment[i]) (i == ncomment ? " */ /*@{*/" : "")
    runkind = "group"
  } else {
    for (i = 1; i <= ncomment; i++) print comment[i]
    runkind = "each"
  }
  ncomment = 0
}
function run_member(s) {
  if (runkind == "each" && !has_member_comment(s)) return s " ///< " runtext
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
      for (i = 1; i <= nbanner; i++) print bannerline[i]
    }
    banner = 0
    # "\file NAME" took a line of its own: "#pragma once" gives it back.
    if (nbanner > 0 && line ~ /^#pragma once/) next
  }
  code = code_of(line)
  before = depth
  if (code ~ /^[ \t]*(template[ \t]*<.*>[ \t]*)?(class|struct|union)[ \t]+[A-Za-z_]/ && code !~ /;[ \t]*$/)
    classpending = 1
  opens = count(code, "\\{"); closes = count(code, "\\}")
  depth += opens - closes
  if (opens > closes) { scope[depth] = classpending ? "class" : "other"; classpending = 0 }
  if (hiding) {
    if ((code ~ /^[ \t]*public[ \t]*:/ && before == hideDepth) || depth < hideDepth) hiding = 0
    else { print ""; next }
  }
  if (code ~ /^[ \t]*(protected|private)[ \t]*:/) {
    flush_pending()
    if (grouped) { print (runkind == "group" ? "/*@}*/" : ""); grouped = 0 } else print ""
    hiding = 1; hideDepth = before
    next
  }
  if (grouped) {
    if (is_simple_decl(line)) { print run_member(line); next }
    if (runkind == "group") line = "/*@}*/ " line
    grouped = 0
  }
  if (first != "") {
    # A comment, one declaration, and now a second one: a run.
    if (is_simple_decl(line)) {
      open_run()
      print member_comment(first); first = ""
      print run_member(line)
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
  if (ncomment > 0 && is_simple_decl(line)) { first = line; next }
  flush_pending()
  print member_comment(line)
}
END { flush_pending(); if (grouped && runkind == "group") print "/*@}*/" }
