#!/usr/bin/env python3
"""The web build in headless Chromium, as a player meets it.

    webtest.py DIST OUT [--replay FILE] [--bench FRAMES]

Serves DIST (the page, as ./dev web leaves it) on 127.0.0.1 only and drives
Chromium through its DevTools protocol over a pipe (--remote-debugging-pipe):
real key presses, screenshots, the page's console. Checks:
  - the main menu renders: a screenshot that is not black and shows the title;
  - the headless playthrough (a stored replay, run by the page's URL parameters
    the way the game's command line runs it on the desktop) reaches the end screen;
  - a setting changed in one page load is there in the next (a second Chromium
    on the same profile folder).
Writes the screenshots and figures into OUT. Exit status 0 when all passed.
"""
import argparse
import base64
import functools
import http.server
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

CHROMIUM = shutil.which("chromium") or shutil.which("chromium-browser")


# ---- PNG reading (8-bit RGB/RGBA, as Chromium writes them) -----------------
def read_png(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, chunks, width = 8, [], 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError("unexpected PNG format %d/%d" % (depth, colour))
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            chunks.append(body)
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def bright_fraction(image, box=None, level=60):
    """The share of pixels in box (x0, y0, x1, y1) brighter than level."""
    width, height, channels, rows = image
    x0, y0, x1, y1 = box or (0, 0, width, height)
    bright = total = 0
    for y in range(y0, y1):
        row = rows[y]
        for x in range(x0, x1):
            r, g, b = row[x * channels:x * channels + 3]
            total += 1
            if max(r, g, b) > level:
                bright += 1
    return bright / max(total, 1)


def differing_fraction(a, b, box):
    _, _, ca, ra = a
    _, _, cb, rb = b
    x0, y0, x1, y1 = box
    differ = total = 0
    for y in range(y0, y1):
        for x in range(x0, x1):
            pa = ra[y][x * ca:x * ca + 3]
            pb = rb[y][x * cb:x * cb + 3]
            total += 1
            if max(abs(pa[i] - pb[i]) for i in range(3)) > 40:
                differ += 1
    return differ / max(total, 1)


# ---- the page's server: 127.0.0.1 only, a free port -------------------------
class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


# ---- Chromium over the DevTools pipe ---------------------------------------
class Browser:
    def __init__(self, profile, log_path):
        to_browser_r, to_browser_w = os.pipe()
        from_browser_r, from_browser_w = os.pipe()
        self.log = open(log_path, "ab")
        args = [CHROMIUM, "--headless=new", "--no-sandbox", "--disable-gpu", "--enable-logging=stderr", "--v=0",
                "--remote-debugging-pipe", "--user-data-dir=" + profile, "--window-size=1024,768",
                "--no-first-run", "--no-default-browser-check", "--autoplay-policy=no-user-gesture-required",
                "about:blank"]

        def child_fds():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.process = subprocess.Popen(args, preexec_fn=child_fds, pass_fds=(3, 4), stdout=self.log,
                                        stderr=self.log, close_fds=True)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.out = to_browser_w
        self.inp = from_browser_r
        self.buffer = b""
        self.next_id = 0
        self.console = []
        self.session = None
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"], flatten=True)["sessionId"]
        self.call("Runtime.enable")
        self.call("Page.enable")
        self.call("Emulation.setDeviceMetricsOverride", width=1024, height=768, deviceScaleFactor=1, mobile=False)

    def close(self):
        try:
            self.call("Browser.close", browser_level=True, timeout=10)
        except Exception:
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.out)
        os.close(self.inp)
        self.log.close()

    def _read_message(self, deadline):
        while b"\0" not in self.buffer:
            if time.monotonic() > deadline:
                raise TimeoutError("Chromium did not answer")
            import select
            ready, _, _ = select.select([self.inp], [], [], 0.2)
            if ready:
                data = os.read(self.inp, 1 << 20)
                if not data:
                    raise RuntimeError("Chromium closed its pipe")
                self.buffer += data
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def _handle_event(self, message):
        if message.get("method") == "Runtime.consoleAPICalled":
            parts = [str(a.get("value", a.get("description", ""))) for a in message["params"]["args"]]
            self.console.append(" ".join(parts))
        elif message.get("method") == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            self.console.append("exception: " + str(details.get("exception", {}).get("description", details)))

    def call(self, method, browser_level=False, timeout=30, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if self.session and not browser_level:
            message["sessionId"] = self.session
        os.write(self.out, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            answer = self._read_message(deadline)
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise RuntimeError("%s: %s" % (method, answer["error"]))
                return answer.get("result", {})
            self._handle_event(answer)

    def pump(self, seconds):
        """Takes the page's events for a while."""
        deadline = time.monotonic() + seconds
        while True:
            try:
                self._handle_event(self._read_message(deadline))
            except TimeoutError:
                return

    def wait_console(self, needle, timeout):
        deadline = time.monotonic() + timeout
        while True:
            for line in self.console:
                if needle in line:
                    return line
            if time.monotonic() > deadline:
                return None
            try:
                self._handle_event(self._read_message(min(deadline, time.monotonic() + 1)))
            except TimeoutError:
                pass

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        return result.get("result", {}).get("value")

    def key(self, name, code, key_code, text=None):
        for kind in ("keyDown", "keyUp"):
            params = dict(type=kind, key=name, code=code, windowsVirtualKeyCode=key_code,
                          nativeVirtualKeyCode=key_code)
            if text and kind == "keyDown":
                params["text"] = text
            self.call("Input.dispatchKeyEvent", **params)
            self.pump(0.08)
        self.pump(0.25)

    def screenshot(self, path):
        data = base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])
        with open(path, "wb") as f:
            f.write(data)
        return read_png(data)


KEYS = {"Escape": ("Escape", 27), "ArrowDown": ("ArrowDown", 40), "ArrowUp": ("ArrowUp", 38),
        "ArrowLeft": ("ArrowLeft", 37), "ArrowRight": ("ArrowRight", 39), "Enter": ("Enter", 13),
        " ": ("Space", 32), "p": ("KeyP", 80)}


def press(browser, name, times=1):
    code, key_code = KEYS[name]
    for _ in range(times):
        browser.key(name, code, key_code, text="\r" if name == "Enter" else (name if len(name) == 1 else None))


def canvas_box(browser):
    """The canvas on the screen, as (x0, y0, x1, y1) in screenshot pixels."""
    r = browser.evaluate("(function(){var r=document.getElementById('canvas').getBoundingClientRect();"
                         "return [r.left, r.top, r.right, r.bottom];})()")
    return tuple(int(round(v)) for v in r)


def sub_box(canvas, fx0, fy0, fx1, fy1):
    x0, y0, x1, y1 = canvas
    w, h = x1 - x0, y1 - y0
    return (x0 + int(w * fx0), y0 + int(h * fy0), x0 + int(w * fx1), y0 + int(h * fy1))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dist")
    parser.add_argument("out")
    parser.add_argument("--replay")
    parser.add_argument("--bench", type=int, default=0)
    options = parser.parse_args()
    if not CHROMIUM:
        print("webtest: chromium is not installed", file=sys.stderr)
        return 2
    os.makedirs(options.out, exist_ok=True)
    root = tempfile.mkdtemp(prefix="gloamrun-webtest-")
    failures = []

    def check(ok, what):
        print(("ok   " if ok else "FAIL ") + what, flush=True)
        if not ok:
            failures.append(what)

    try:
        site = os.path.join(root, "site")
        shutil.copytree(options.dist, site)
        if options.replay:
            os.makedirs(os.path.join(site, "replays"), exist_ok=True)
            shutil.copy(options.replay, os.path.join(site, "replays", os.path.basename(options.replay)))
        server = serve(site)
        base = "http://127.0.0.1:%d/index.html" % server.server_address[1]
        profile = os.path.join(root, "profile")
        log = os.path.join(options.out, "chromium.log")
        open(log, "wb").close()

        # ---- first load: the menu, the options, a setting changed ----
        b = Browser(profile, log)
        try:
            b.call("Page.navigate", url=base + "?autostart")
            line = b.wait_console("first frame after", 60)
            check(line is not None, "the menu's first frame came (%s)" % line)
            if line:
                with open(os.path.join(options.out, "first-frame-ms.txt"), "w") as f:
                    f.write(line.split("after")[1].split("ms")[0].strip() + "\n")
            b.pump(2.0)
            canvas = canvas_box(b)
            menu = b.screenshot(os.path.join(options.out, "menu.png"))
            check(bright_fraction(menu, canvas) > 0.02, "the menu is not black (%.1f%% bright)"
                  % (100 * bright_fraction(menu, canvas)))
            title = bright_fraction(menu, sub_box(canvas, 0.2, 0.05, 0.8, 0.3), level=120)
            check(title > 0.01, "the title stands at the top of the menu (%.1f%% bright)" % (100 * title))

            press(b, "ArrowDown")
            press(b, "Enter")
            b.pump(1.0)
            before = b.screenshot(os.path.join(options.out, "options.png"))
            press(b, "ArrowLeft", 3)  # the first item: the effects volume, down three steps
            b.pump(0.5)
            after = b.screenshot(os.path.join(options.out, "options-changed.png"))
            changed = differing_fraction(before, after, canvas)
            check(changed > 0.0005, "a key press changed the options (%.2f%% of the picture)" % (100 * changed))
            # Back to the menu, and out: the settings are saved as the game ends.
            press(b, "Escape")
            b.pump(0.5)
            press(b, "Escape")
            ended = b.wait_console("gloamrun exited with", 30)
            check(ended is not None, "the game ended from its menu (%s)" % ended)
            b.wait_console("per-user folder stored", 10)
            b.pump(1.0)
            saved = b.evaluate("(function(){try{return Array.from(Module.FS.readFile("
                               "'/userdata/Brellik/Quorvane/vantor.cfg'));}catch(e){return null;}})()")
            check(saved is not None, "the settings file was written")
        finally:
            b.close()

        # ---- second load, same profile: the setting is still there ----
        b = Browser(profile, log)
        try:
            b.call("Page.navigate", url=base)
            b.wait_console("Click to play", 5)
            for _ in range(100):
                if b.evaluate("typeof Module !== 'undefined' && !!Module.calledRun") or \
                        b.evaluate("document.getElementById('starttext').textContent") == "Click to play":
                    break
                b.pump(0.2)
            kept = b.evaluate("(function(){try{return Array.from(Module.FS.readFile("
                              "'/userdata/Brellik/Quorvane/vantor.cfg'));}catch(e){return null;}})()")
            check(kept is not None and kept == saved, "the settings file came back on the next load")
            b.evaluate("document.getElementById('start').click()")
            b.wait_console("first frame after", 60)
            b.pump(2.0)
            press(b, "ArrowDown")
            press(b, "Enter")
            b.pump(1.0)
            again = b.screenshot(os.path.join(options.out, "options-next-load.png"))
            canvas = canvas_box(b)
            item = sub_box(canvas, 0.0, 0.0, 1.0, 1.0)
            check(differing_fraction(before, again, item) > 0.0005 and
                  differing_fraction(after, again, item) < differing_fraction(before, again, item),
                  "the options on the next load show the changed setting")
        finally:
            b.close()

        # ---- level 1, as a player sees it ----
        b = Browser(os.path.join(root, "profile-level"), log)
        try:
            b.call("Page.navigate", url=base + "?arg=/level:level1")
            b.wait_console("first frame after", 60)
            b.pump(3.0)
            level = b.screenshot(os.path.join(options.out, "level1.png"))
            check(bright_fraction(level, canvas_box(b)) > 0.01, "level 1 is drawn")
        finally:
            b.close()

        # ---- the playthrough: a stored run replayed to the end screen ----
        if options.replay:
            name = os.path.basename(options.replay)
            b = Browser(os.path.join(root, "profile-play"), log)
            try:
                b.call("Page.navigate", url=base + "?replay=%s&arg=/replay:/replays/%s&arg=/fast" % (name, name))
                ended = b.wait_console("gloamrun exited with", 600)
                text = "\n".join(b.console)
                with open(os.path.join(options.out, "playthrough.log"), "w") as f:
                    f.write(text + "\n")
                check(ended is not None and ended.endswith(" 0"), "the playthrough ran to its end (%s)" % ended)
                check("GSDone" in text or "end screen" in text.lower(), "the playthrough reached the end screen")
            finally:
                b.close()

        # ---- the benchmark page ----
        if options.bench:
            b = Browser(os.path.join(root, "profile-bench"), log)
            try:
                b.call("Page.navigate", url=base + "?bench=%d" % options.bench)
                line = b.wait_console("bench:", 300)
                check(line is not None, "the benchmark printed its figure (%s)" % line)
                if line:
                    with open(os.path.join(options.out, "bench.txt"), "w") as f:
                        f.write(line + "\n")
            finally:
                b.close()
        server.shutdown()
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print("webtest: %s" % ("all passed" if not failures else "%d failed" % len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
