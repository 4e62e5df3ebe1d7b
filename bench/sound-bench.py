#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Figures for the built-in synthesizer's sound as a user hears it.

Runs the real program under a private X server, moves the pointer onto a fret
key with XTEST, records the sound server's null sink and measures it: the
latency from the pointer move to the sound at the sink, gaps of digital
silence inside the notes, the first note after a pause, the processor the
program and the server use while nothing sounds, the streams the program
makes, how long Quit takes, and how the sound comes back after the server
went away. Each is measured on an idle machine and again with both cores busy,
beside the reference L_ref: the smallest latency at which pacat plays a steady
tone into the same sink without a gap, found in the same run.

Run it inside a private sound server:
    tests/servers/run-with-pulseaudio.sh bench/sound-bench.py build/default/src/app/fretlark-synth
    tests/servers/run-with-pipewire.sh bench/sound-bench.py build/default/src/app/fretlark-synth
Needs Xvfb, xdotool, xwininfo, pacat, parecord, pactl and sox. Prints figures;
it has no limits to pass or fail.
"""
import argparse
import array
import bisect
import math
import os
import re
import statistics
import subprocess
import sys
import tempfile
import threading
import time

RATE = 48000
GAP = RATE // 1000  # 1 ms of exact digital silence
ONSET = 0.01  # amplitude that counts as sound
REFERENCE_LATENCIES = [10, 20, 30, 50, 75, 100, 150, 200]
KEY_26 = (188, 307)  # centre of key(26), in pixels of the client area under the menu bar
# The pace run goes to and fro between key(26), E4, and key(31), A4.
PACE_KEYS = ((188, 307), (420, 307))
PACE_INTERVALS = [0.9, 1.2, 1.5, 2.5]
PACE_NOTES = 20  # per interval
OFF_THE_KEYS = (20, 200)
SERVER_CTL = os.environ.get("FRETLARK_SOUND_SERVER_CTL")
SERVER_KIND = os.environ.get("FRETLARK_SOUND_SERVER", "?")
RUNTIME = os.environ.get("FRETLARK_SOUND_RUNTIME", "")


def run(*command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


class Recorder:
    """Records nullsink.monitor; knows when each piece of it arrived."""

    def __init__(self):
        self.samples = array.array("f")
        # (index after the piece's last sample, arrival time) per piece read.
        # A sink with nothing to play may pause its monitor (PipeWire's does),
        # so the recording's clock is taken from each piece, not from its
        # length since the start.
        self.arrivals = []
        self.process = subprocess.Popen(
            ["parecord", "--raw", "--format=float32le", f"--rate={RATE}", "--channels=1",
             "--latency-msec=5", "-d", "nullsink.monitor"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        pending = b""
        while True:
            chunk = self.process.stdout.read1(4096)
            now = time.monotonic()
            if not chunk:
                return
            pending += chunk
            whole = len(pending) - len(pending) % 4
            self.samples.frombytes(pending[:whole])
            pending = pending[whole:]
            self.arrivals.append((len(self.samples), now))

    def index_at(self, wall):
        """The first sample of the first piece that arrived after wall."""
        times = [t for _, t in self.arrivals]
        at = bisect.bisect_left(times, wall)
        return self.arrivals[at - 1][0] if at > 0 else 0

    def time_of(self, index):
        """When the sample was taken, at the latest: its piece's arrival
        less the samples after it in the piece."""
        ends = [end for end, _ in self.arrivals]
        at = min(bisect.bisect_right(ends, index), len(self.arrivals) - 1)
        end, arrival = self.arrivals[at]
        return arrival - (end - index) / RATE

    def stop(self):
        self.process.terminate()
        self.process.wait()
        self.thread.join(timeout=2)


def gaps_in(samples, start, end):
    """Runs of at least 1 ms of exact zeros within samples[start:end]."""
    count = run_length = 0
    for value in samples[max(start, 0):min(end, len(samples))]:
        if value == 0.0:
            run_length += 1
            if run_length == GAP:
                count += 1
        else:
            run_length = 0
    return count


def onset_after(samples, start, limit):
    for i in range(max(start, 0), min(start + limit, len(samples))):
        if abs(samples[i]) > ONSET:
            return i
    return None


def note_onset(samples, start, limit):
    """Where a new note begins after start, also under the release of the
    note before it (which the new note's attack soon outgrows): the first
    millisecond at least three times as loud as the loudest of the 20 ms
    ending 5 ms before it, and at least ONSET; its first sample that loud."""
    block = RATE // 1000
    first = max(start, 0) // block
    last = min(start + limit, len(samples)) // block
    history, lag = 20, 5
    peaks = [max((abs(v) for v in samples[b * block:(b + 1) * block]), default=0.0)
             for b in range(max(0, first - history - lag), last)]
    offset = max(0, first - history - lag)
    for b in range(first, last):
        recent = peaks[max(0, b - offset - history - lag):max(0, b - offset - lag)]
        threshold = max(ONSET, 3 * max(recent, default=0.0))
        if peaks[b - offset] > threshold:
            for i in range(b * block, (b + 1) * block):
                if abs(samples[i]) > threshold:
                    return i
    return None


def pacat_gaps(latency, seconds):
    """Gaps of >= 1 ms while pacat plays a steady tone at the given latency."""
    recorder = Recorder()
    time.sleep(0.5)
    tone = subprocess.Popen(
        ["sox", "-q", "-n", "-t", "raw", "-e", "floating-point", "-b", "32", "-c", "2",
         "-r", str(RATE), "-", "synth", str(seconds), "sine", "440", "vol", "0.5"],
        stdout=subprocess.PIPE)
    subprocess.run(["pacat", "--raw", "--format=float32le", f"--rate={RATE}", "--channels=2",
                    f"--latency-msec={latency}"], stdin=tone.stdout)
    tone.wait()
    time.sleep(0.5)
    recorder.stop()
    s = recorder.samples
    first = onset_after(s, 0, len(s))
    last = len(s) - 1
    while last > 0 and s[last] == 0.0:
        last -= 1
    return gaps_in(s, first or 0, last) if first is not None else -1


def reference_latency(log):
    """The smallest pacat latency that plays 10 s of tone without a gap."""
    found = None
    results = []
    for latency in REFERENCE_LATENCIES:
        gaps = pacat_gaps(latency, 10)
        results.append(f"{latency} ms: {gaps}")
        if gaps == 0:
            found = latency
            break
    log(f"  reference pacat, 10 s tone, gaps by latency: {'; '.join(results)}"
        f"  ->  L_ref = {found if found else '> 200'} ms")
    return found


class Program:
    def __init__(self, path, display, log):
        self.log = log
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb")
        # Its own runtime directory: the single-instance check of another
        # copy on this machine must not meet this one.
        env["XDG_RUNTIME_DIR"] = tempfile.mkdtemp(prefix="fretlark-bench-")
        os.chmod(env["XDG_RUNTIME_DIR"], 0o700)
        self.env = env
        self.errors = tempfile.NamedTemporaryFile(prefix="fretlark-bench-", suffix=".log")
        self.process = subprocess.Popen([path], env=env, stderr=self.errors)
        self.window = None
        for _ in range(600):
            found = run("xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid),
                        "--name", "^Fretlark Synth$", env=env).stdout.split()
            if found:
                self.window = found[0]
                break
            time.sleep(0.05)
        if not self.window:
            shot = f"/tmp/fretlark-bench-{os.getpid()}.png"
            run("import", "-window", "root", shot, env=env)
            self.errors.seek(0)
            self.kill()
            raise RuntimeError(f"the program's window did not appear in 30 s (screen: {shot};"
                               f" its stderr: {self.errors.read().decode()[-500:]!r})")
        self.menu_height = 0
        time.sleep(1.5)

    def xdo(self, *args):
        return run("xdotool", *args, env=self.env)

    def move_to(self, point):
        x, y = point
        self.xdo("mousemove", "--window", self.window, str(x), str(y + self.menu_bar))

    @property
    def menu_bar(self):
        # Key positions are given below the menu bar, whose height depends on
        # the font; the client area's design height is 548 pixels.
        if not self.menu_height:
            out = run("xwininfo", "-id", self.window, env=self.env).stdout
            height = int(re.search(r"Height: (\d+)", out).group(1))
            self.menu_height = max(0, height - 548)
        return self.menu_height

    def hover(self):
        """Moves off the keys, then onto key(26); returns the wall times at
        which xdotool was launched for the move and had delivered it. On a
        busy machine xdotool's own start-up takes a good part of the time
        between the two; the move reaches the X server just before it ends."""
        self.move_to(OFF_THE_KEYS)
        time.sleep(0.3)
        launched = time.monotonic()
        self.move_to(KEY_26)
        return launched, time.monotonic()

    def boxes(self):
        found = run("xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid),
                    "--name", "^Fretlark Synth$", env=self.env).stdout.split()
        return [w for w in found if w != self.window]

    def quit(self):
        """Alt+Q runs Quit; returns (window gone, process ended) in ms from
        the key's delivery, and how long xdotool took to deliver it: on a
        busy machine its own start-up is a good part of the time from its
        launch, and the key reaches the program somewhere in between."""
        self.xdo("windowfocus", "--sync", self.window)
        launched = time.monotonic()
        self.xdo("key", "alt+q")
        start = time.monotonic()
        # The end is waited for, not polled, so that asking for the window's
        # state (a process of its own, slow on a busy machine) does not
        # delay seeing it.
        window_gone = None

        def watch_window():
            nonlocal window_gone
            while time.monotonic() - start < 10 and self.process.poll() is None:
                state = run("xwininfo", "-id", self.window, env=self.env)
                if state.returncode != 0 or "IsViewable" not in state.stdout:
                    window_gone = time.monotonic()
                    return

        watcher = threading.Thread(target=watch_window, daemon=True)
        watcher.start()
        try:
            self.process.wait(timeout=10)
            ended = time.monotonic()
        except subprocess.TimeoutExpired:
            ended = None
            self.process.kill()
            self.process.wait()
        watcher.join()
        if ended is not None and (window_gone is None or window_gone > ended):
            window_gone = ended  # its windows go with the process at the latest
        ms = lambda t: (t - start) * 1000 if t else float("nan")
        return ms(window_gone), ms(ended), (start - launched) * 1000

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def sink_inputs():
    return [int(line.split()[0]) for line in run("pactl", "list", "short", "sink-inputs").stdout
            .splitlines() if line.strip()]


def stream_buffer():
    """The program's stream as the server keeps it. PipeWire's PulseAudio
    server reports no latencies, only the buffer it granted and its quantum."""
    out = run("pactl", "list", "sink-inputs").stdout
    buffer = re.findall(r"Buffer Latency: (\d+) usec", out)
    sink = re.findall(r"Sink Latency: (\d+) usec", out)
    if not buffer:
        return "no stream", None
    if int(buffer[-1]) == 0:
        sample_format = re.findall(r"Sample Specification: (\w+?)(\d+)\w* (\d+)ch (\d+)Hz", out)
        tlength = re.findall(r'pulse.attr.tlength = "(\d+)"', out)
        quantum = re.findall(r'node.latency = "(\d+)/(\d+)"', out)
        if sample_format and tlength:
            _, bits, channels, rate = sample_format[-1]
            frames = int(tlength[-1]) / (int(bits) // 8 * int(channels))
            text = f"buffer {frames * 1000 / int(rate):.0f} ms"
            if quantum:
                text += f" + quantum {int(quantum[-1][0]) * 1000 / int(quantum[-1][1]):.0f} ms"
            total = frames * 1000 / int(rate) + (
                int(quantum[-1][0]) * 1000 / int(quantum[-1][1]) if quantum else 0)
            return text, total
    total = (int(buffer[-1]) + (int(sink[-1]) if sink else 0)) / 1000
    return (f"buffer {int(buffer[-1]) / 1000:.0f} ms + sink {int(sink[-1]) / 1000:.0f} ms"
            if sink else f"buffer {int(buffer[-1]) / 1000:.0f} ms"), total


def cpu_seconds(pid):
    try:
        fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    except (OSError, IndexError):
        return 0.0


def server_pids():
    pids = []
    for name in ("pulse", "pipewire"):
        try:
            pids.append(int(open(os.path.join(RUNTIME, name + ".pid")).read()))
        except (OSError, ValueError):
            pass
    return pids


def tally(recorder, moves, find_onset):
    """For moves of (launched, delivered) times: the latencies from each
    delivery to its note's onset, the gaps inside the notes, silent notes."""
    latencies, gaps, silent = [], 0, 0
    for launched, moved in moves:
        start = recorder.index_at(launched)
        onset = find_onset(recorder.samples, start, RATE)
        if onset is None:
            silent += 1
            continue
        latencies.append((recorder.time_of(onset) - moved) * 1000)
        gaps += gaps_in(recorder.samples, onset, onset + int(0.7 * RATE))
    return latencies, gaps, silent


def note_figures(program, recorder, notes, spacing):
    """Latencies from the move's delivery, gaps inside the notes, silent
    notes; note_figures.delivery collects how long xdotool took to deliver."""
    moves = []
    for _ in range(notes):
        launched, moved = program.hover()
        note_figures.delivery.append((moved - launched) * 1000)
        time.sleep(spacing)
        moves.append((launched, moved))
    return tally(recorder, moves, onset_after)


note_figures.delivery = []


def pace_figures(program, recorder, interval, notes):
    """Keys hovered one after another every interval seconds: latencies from
    the move's delivery to the note's own onset, and gaps inside the notes."""
    moves = []
    for n in range(notes):
        launched = time.monotonic()
        program.move_to(PACE_KEYS[n % 2])
        moves.append((launched, time.monotonic()))
        time.sleep(max(0.0, interval - (time.monotonic() - launched)))
    time.sleep(1.0)  # the last note's sound reaches the recording
    return tally(recorder, moves, note_onset)


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(math.ceil(share * len(ordered))) - 1)]


def pace(program_path, display, log):
    """The pace run, on one copy of the program: every interval idle, again
    with both cores busy, and idle again 60 s after the busy phase; for each
    interval the latencies, gaps and the stream's buffer at its end."""
    log(f"== pace, {SERVER_KIND} ==")
    reference = reference_latency(log)
    recorder = Recorder()
    program = Program(program_path, display, log)
    try:
        pace_figures(program, recorder, 1.0, 3)  # the first sound settles
        log(f"  stream at the start: {stream_buffer()[0]}")
        for label, busy in (("idle", False), ("both cores busy", True),
                            ("idle, 60 s after the busy phase", False)):
            if label.startswith("idle, 60 s"):
                recorder.stop()
                time.sleep(60)
                log(f"  60 s after the busy phase, before a note: {stream_buffer()[0]}")
                recorder = Recorder()
                time.sleep(0.5)
            load = open("/proc/loadavg").read().split()[:3]
            log(f"  -- {label}; load average {' '.join(load)}")
            burners = [subprocess.Popen([sys.executable, "-c", "while True: pass"])
                       for _ in range(2)] if busy else []
            try:
                for interval in PACE_INTERVALS:
                    latencies, gaps, silent = pace_figures(
                        program, recorder, interval, PACE_NOTES)
                    buffer, _ = stream_buffer()
                    figures = (f"median {statistics.median(latencies):.0f} ms,"
                               f" p95 {percentile(latencies, 0.95):.0f} ms"
                               if latencies else "no notes")
                    log(f"  every {interval} s: pointer -> sink {figures} (L_ref {reference} ms);"
                        f" gaps {gaps}; silent notes {silent}; stream at the end: {buffer}")
                    # A fresh recording for each interval keeps the analysis short.
                    recorder.stop()
                    recorder = Recorder()
                    time.sleep(0.5)
            finally:
                for burner in burners:
                    burner.kill()
                    burner.wait()
    finally:
        program.kill()
        recorder.stop()


def long_pace(program_path, display, minutes, log):
    """Keys hovered at the pace intervals in turn for minutes on an idle
    machine: the stream's buffer at the start and after each minute."""
    log(f"== pace for {minutes} minutes, {SERVER_KIND}, idle ==")
    recorder = Recorder()
    program = Program(program_path, display, log)
    try:
        pace_figures(program, recorder, 1.0, 3)
        log(f"  stream at the start: {stream_buffer()[0]}")
        began = time.monotonic()
        minute = 1
        while time.monotonic() - began < minutes * 60:
            for interval in PACE_INTERVALS:
                pace_figures(program, recorder, interval, 4)
            # The recording is not needed here; a fresh one keeps memory small.
            recorder.stop()
            recorder = Recorder()
            if time.monotonic() - began >= minute * 60:
                log(f"  after {minute} min: {stream_buffer()[0]}")
                minute += 1
    finally:
        program.kill()
        recorder.stop()


def measure(program_path, display, busy, log):
    load = open("/proc/loadavg").read().split()[:3]
    log(f"== {SERVER_KIND}, {'both cores busy' if busy else 'idle machine'}; "
        f"load average {' '.join(load)} ==")
    burners = [subprocess.Popen([sys.executable, "-c", "while True: pass"])
               for _ in range(2)] if busy else []
    try:
        reference = reference_latency(log)
        recorder = Recorder()
        before = set(sink_inputs())
        program = Program(program_path, display, log)
        try:
            seen = set()
            # Up to 3 s of sound to settle, then the 20 notes that count.
            settle, _, _ = note_figures(program, recorder, 3, 1.0)
            seen.update(sink_inputs())
            # Told beside the figure after the 20 notes: gaps while the buffer
            # still grew are steps of its settling, not a settled stream's.
            settled_buffer, _ = stream_buffer()
            note_figures.delivery.clear()
            latencies, gaps, silent = note_figures(program, recorder, 20, 1.0)
            delivery = statistics.median(note_figures.delivery)
            seen.update(sink_inputs())
            buffer, settled_ms = stream_buffer()
            median = statistics.median(latencies) if latencies else float("nan")
            log(f"  20 notes: latency pointer move -> sound at the sink: median {median:.0f} ms"
                f" (min {min(latencies, default=0):.0f}, max {max(latencies, default=0):.0f}),"
                f" L_ref {reference} ms; xdotool took {delivery:.0f} ms (median) to deliver"
                f" the move; stream after settling: {settled_buffer},"
                f" after the 20 notes: {buffer}")
            log(f"  gaps of >= 1 ms inside the 20 notes: {gaps}; silent notes: {silent}")
            if settled_ms:
                # The same latency and as much sound as the counted notes had.
                recorder.stop()
                same = max(1, round(settled_ms))
                log(f"  pacat at the settled {same} ms over the notes' 14 s of sound:"
                    f" {pacat_gaps(same, 14)} gaps")
                recorder = Recorder()

            after_pause = []
            for _ in range(3):
                time.sleep(5)
                lat, _, _ = note_figures(program, recorder, 1, 1.0)
                after_pause += lat
            log("  first note after 5 s of silence: "
                + ", ".join(f"{x:.0f} ms" for x in after_pause))

            # The recorder keeps the sink running; it rests while the idle
            # cost is measured.
            recorder.stop()
            time.sleep(5)
            pids = [program.process.pid] + server_pids()
            cpu_before = [cpu_seconds(p) for p in pids]
            wall = time.monotonic()
            time.sleep(20)
            wall = time.monotonic() - wall
            shares = [(cpu_seconds(p) - c) / wall * 100 for p, c in zip(pids, cpu_before)]
            seen.update(sink_inputs())
            recorder = Recorder()
            log(f"  idle 20 s: program {shares[0]:.1f}% + server {sum(shares[1:]):.1f}%"
                f" = {sum(shares):.1f}% of one core")
            # The server numbers sink inputs in order, and only the program
            # makes any meanwhile.
            made = sorted(seen - before)
            count = made[-1] - made[0] + 1 if made else 0
            log(f"  streams made while running ~80 s: {count}"
                + (f" (sink input #{made[0]} to #{made[-1]})" if made else ""))

            if SERVER_CTL:
                subprocess.run([SERVER_CTL, "stop"])
                time.sleep(2)
                told = len(program.boxes())
                started = time.monotonic()
                subprocess.run([SERVER_CTL, "start"])
                back = None
                while time.monotonic() - started < 10:
                    if sink_inputs():
                        back = time.monotonic() - started
                        break
                    time.sleep(0.05)
                time.sleep(1)
                boxes = program.boxes()
                for box in boxes:
                    program.xdo("windowfocus", "--sync", box)
                    program.xdo("key", "Return")
                time.sleep(0.5)
                recorder.stop()
                recorder = Recorder()
                time.sleep(0.5)
                lat, _, silent_after = note_figures(program, recorder, 2, 1.0)
                log(f"  server stopped: boxes after 2 s: {told}; restarted: stream back after "
                    + (f"{back:.2f} s" if back is not None else "never (10 s)")
                    + f"; boxes then: {len(boxes)}; notes after: {len(lat)} of 2 sounded")

            # The hover holds its note for 800 ms; Quit comes as it ends,
            # while the note's release still sounds.
            program.hover()
            time.sleep(0.9)
            window, ended, sending = program.quit()
            log(f"  quit right after a note: window gone {window:.0f} ms, process ended {ended:.0f} ms"
                f" after xdotool delivered the key (it took {sending:.0f} ms)")
        finally:
            program.kill()
            recorder.stop()

        try:
            program = Program(program_path, display, log)
        except RuntimeError as problem:
            log(f"  quit at idle: not measured: {problem}")
            return
        try:
            time.sleep(4)
            window, ended, sending = program.quit()
            log(f"  quit at idle: window gone {window:.0f} ms, process ended {ended:.0f} ms"
                f" after xdotool delivered the key (it took {sending:.0f} ms)")
        finally:
            program.kill()
    finally:
        for burner in burners:
            burner.kill()
            burner.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("program", help="the fretlark-synth executable")
    parser.add_argument("--display", default=":80", help="a free X display number for Xvfb")
    parser.add_argument("--only", choices=["idle", "busy"], help="measure one load only")
    parser.add_argument("--pace", action="store_true",
                        help="the pace run instead: keys hovered one after another at "
                             + ", ".join(f"{i}" for i in PACE_INTERVALS) + " s, idle, busy,"
                             " and idle again 60 s after the busy phase")
    parser.add_argument("--pace-minutes", type=float, default=0,
                        help="with --pace, then hover at that pace for so many minutes idle")
    args = parser.parse_args()

    xvfb = subprocess.Popen(["Xvfb", args.display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            stderr=subprocess.DEVNULL)
    # A busy machine may take more than a second to bring it up.
    socket = "/tmp/.X11-unix/X" + args.display.lstrip(":")
    for _ in range(100):
        if os.path.exists(socket):
            break
        time.sleep(0.1)
    time.sleep(0.5)

    def log(text):
        print(text, flush=True)

    try:
        server = re.search(r"Server Name: (.*)", run("pactl", "info").stdout)
        log(f"sound server: {server.group(1) if server else 'none'}; program: {args.program}")
        program = os.path.abspath(args.program)
        if args.pace:
            pace(program, args.display, log)
            if args.pace_minutes:
                long_pace(program, args.display, args.pace_minutes, log)
            return
        for busy in (False, True):
            if args.only and args.only != ("busy" if busy else "idle"):
                continue
            measure(os.path.abspath(args.program), args.display, busy, log)
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
