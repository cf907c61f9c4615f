#!/usr/bin/env python3
"""The web build in a real browser: headless chromium (software WebGL) loads build/web from a local
server on 127.0.0.1 and runs ?autoplay. The result line on the console must match the desktop
program's (outcome, hits, passes); a screenshot taken mid-run must be a picture of the game; a second
load in the same browser profile must find the coin total the first stored. Prints the download's
size (raw and gzip) and the time from page load to the first frame.

usage: web/test-web.py PAGE_FOLDER DESKTOP_SARVO OUT_FOLDER
"""
import functools
import gzip
import http.server
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import zlib

RUN_TIMEOUT = 900  # seconds for one autoplayed level in software rendering on two cores


def result_fields(line):
    return dict(re.findall(r"(\S+)=(\S+)", line))


class Browser:
    """Chromium driven over its DevTools pipe (file descriptors 3 and 4, NUL-separated JSON)."""

    def __init__(self, profile):
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        chromium = shutil.which("chromium") or "/usr/bin/chromium"
        args = [chromium, "--headless=new", "--remote-debugging-pipe", f"--user-data-dir={profile}",
                "--no-first-run", "--no-default-browser-check", "--disable-gpu-sandbox",
                "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--ignore-gpu-blocklist", "--window-size=540,960", "--autoplay-policy=no-user-gesture-required",
                "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")

        def fds():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.process = subprocess.Popen(args, preexec_fn=fds, pass_fds=(3, 4), stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"], flatten=True)["sessionId"]
        self.call("Runtime.enable", session=True)
        self.call("Page.enable", session=True)
        self.call("Log.enable", session=True)  # the browser's own messages, WebGL's among them

    def send(self, method, session, params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        return self.next_id

    def read(self, timeout):
        deadline = time.time() + timeout
        while b"\0" not in self.buffer:
            import select
            left = deadline - time.time()
            if left <= 0:
                return None
            ready, _, _ = select.select([self.from_browser], [], [], left)
            if ready:
                chunk = os.read(self.from_browser, 1 << 20)
                if not chunk:
                    raise RuntimeError("chromium closed its DevTools pipe")
                self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, session=False, **params):
        wanted = self.send(method, session, params)
        while True:
            message = self.read(60)
            if message is None:
                raise RuntimeError(f"chromium did not answer {method}")
            if message.get("id") == wanted:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self.events.append(message)

    def console_lines(self, timeout):
        """Yields each console line as it arrives, until the timeout."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            while self.events:
                line = self.text_of(self.events.pop(0))
                if line is not None:
                    yield line
            message = self.read(min(1.0, max(0.0, deadline - time.time())))
            if message is not None:
                line = self.text_of(message)
                if line is not None:
                    yield line
            else:
                yield None  # a tick without a line, so the caller can act on time

    @staticmethod
    def text_of(message):
        if message.get("method") == "Runtime.consoleAPICalled":
            return " ".join(str(a.get("value", a.get("description", ""))) for a in message["params"]["args"])
        if message.get("method") == "Log.entryAdded":
            entry = message["params"]["entry"]
            return f"browser {entry.get('level')}: {entry.get('text')}"
        if message.get("method") == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            return "page error: " + details.get("exception", {}).get("description", details.get("text", ""))
        return None

    def close(self):
        try:
            self.call("Browser.close")
        except Exception:
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()


def serve(folder):
    class Handler(http.server.SimpleHTTPRequestHandler):
        extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def png_colours(path):
    """The number of distinct colours in an RGB(A) PNG, read with zlib (no image library needed)."""
    data = open(path, "rb").read()
    pos, chunks, width, height, colour_type = 8, b"", 0, 0, 0
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
            colour_type = body[9]
        elif kind == b"IDAT":
            chunks += body
        pos += 12 + length
    channels = {2: 3, 6: 4}.get(colour_type)
    if channels is None:
        return -1
    raw = zlib.decompress(chunks)
    stride = width * channels
    previous = bytearray(stride)
    colours = set()
    for y in range(height):
        filter_type = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            up_left = previous[i - channels] if i >= channels else 0
            if filter_type == 1:
                line[i] = (line[i] + left) & 255
            elif filter_type == 2:
                line[i] = (line[i] + up) & 255
            elif filter_type == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif filter_type == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else up_left)) & 255
        if y % 8 == 0:
            for x in range(0, width, 8):
                colours.add(bytes(line[x * channels:x * channels + 3]))
        previous = line
    return len(colours)


def run_page(browser, url, screenshot=None, shot_after_frames_seconds=0):
    """Loads the page; returns (result line, first-frame ms, console lines)."""
    browser.call("Page.navigate", session=True, url=url)
    result, first_frame, lines, shot_at = None, None, [], None
    for line in browser.console_lines(RUN_TIMEOUT):
        if line is not None:
            lines.append(line)
            if line.startswith("web: first-frame-ms="):
                first_frame = int(line.split("=", 1)[1])
                shot_at = time.time() + shot_after_frames_seconds
            if line.startswith("result:"):
                result = line
            if line.startswith("page error:") or "Aborted(" in line:
                break
        if screenshot and shot_at and time.time() >= shot_at:
            shot = browser.call("Page.captureScreenshot", session=True, format="png")
            import base64
            with open(screenshot, "wb") as f:
                f.write(base64.b64decode(shot["data"]))
            shot_at = None
        if result:
            break
    # The stored settings reach the browser's storage a moment after the last save.
    for _ in range(100):
        pending = browser.call("Runtime.evaluate", session=True,
                               expression="Module.sarvoSavePending ? Module.sarvoSavePending() : false")
        if not pending.get("result", {}).get("value"):
            break
        time.sleep(0.1)
    return result, first_frame, lines


def main():
    page, desktop, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    failures = []

    sizes = {}
    for name in ("index.wasm", "index.js", "index.data", "index.html"):
        with open(os.path.join(page, name), "rb") as f:
            data = f.read()
        sizes[name] = (len(data), len(gzip.compress(data, 9)))
    raw = sum(s[0] for s in sizes.values()) / 1e6
    packed = sum(s[1] for s in sizes.values()) / 1e6
    print("web: download " + " ".join(f"{n}={s[0] / 1e6:.2f}MB/{s[1] / 1e6:.2f}MB" for n, s in sizes.items()))
    print(f"web: download-mb={raw:.2f} gzip-mb={packed:.2f}")

    with tempfile.TemporaryDirectory() as data_dir:
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        desktop_run = subprocess.run([desktop, "--headless", "--autoplay", "--data-dir", data_dir],
                                     capture_output=True, text=True, env=env, timeout=600)
    expected = next((l for l in desktop_run.stdout.splitlines() if l.startswith("result:")), "")
    print("web: desktop " + expected)

    server = serve(page)
    base = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    with tempfile.TemporaryDirectory() as profile:
        browser = Browser(profile)
        try:
            shot = os.path.join(out, "web-midrun.png")
            started = time.time()
            result, first_frame, lines = run_page(browser, base + "?autoplay", shot, 8)
            print(f"web: first run took {time.time() - started:.0f} s")
            print("web: page   " + (result or "(no result line)"))
            print(f"web: first-frame-ms={first_frame}")
            for line in lines:
                if "error" in line.lower() or "warning" in line.lower() or "webgl" in line.lower():
                    print("web: console: " + line)
            if not result:
                failures.append("the page printed no result line; its console's last lines:\n  " + "\n  ".join(lines[-20:]))
            else:
                got, want = result_fields(result), result_fields(expected)
                for key in ("outcome", "hits", "passes"):
                    if got.get(key) != want.get(key):
                        failures.append(f"{key}: the page gave {got.get(key)}, the desktop program {want.get(key)}")
            if not os.path.exists(shot):
                failures.append("no screenshot was taken mid-run")
            else:
                colours = png_colours(shot)
                print(f"web: screenshot {shot} with {colours} colours sampled")
                if colours < 16:
                    failures.append(f"the mid-run screenshot {shot} is nearly blank ({colours} colours)")

            # The same profile: the coin total the first run stored is there at the start.
            second, _, lines2 = run_page(browser, base + "?frames=5")
            print("web: reload " + (second or "(no result line)"))
            if result and second:
                first_total = result_fields(result).get("coins-total")
                if result_fields(second).get("coins-total") != first_total:
                    failures.append(f"the second load found coins-total={result_fields(second).get('coins-total')}, "
                                    f"the first stored {first_total}")
                if first_total in (None, "0"):
                    failures.append("the first run stored no coins, so keeping them is not shown")
            elif not second:
                failures.append("the second load printed no result line:\n  " + "\n  ".join(lines2[-20:]))
        finally:
            browser.close()
            server.shutdown()

    for f in failures:
        print("web: FAILED: " + f, file=sys.stderr)
    print("web: " + ("every check passed" if not failures else f"{len(failures)} check(s) failed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
