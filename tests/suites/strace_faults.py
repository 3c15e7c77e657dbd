"""Faults made on purpose in murv's system calls, through strace."""

import os
import shutil
import subprocess
import tempfile

from harness import NOT_FOR_THIS_BUILD

# strace makes one of murv's system calls fail, or take less than it was
# given, as a signal or a busy descriptor would, so that the paths no real
# situation reaches on demand can be run. The calls, as strace names them.
TRACED_CALLS = {"read": "read", "writev": "writev", "poll": "?poll,ppoll"}


def fault_injection_missing(command):
    """Why strace cannot make faults in `command`'s own system calls, or
    None when it can."""
    if shutil.which("strace") is None:
        return "strace not found (Debian: strace)"
    if len(command) != 1:
        # valgrind or qemu makes the calls on murv's behalf, among its own.
        return NOT_FOR_THIS_BUILD + "strace's faults would hit %s's calls, not murv's" % (
            os.path.basename(command[0]))
    # The faults count calls from the start: no loader or sanitizer may
    # make calls of these kinds before murv's first write.
    with tempfile.NamedTemporaryFile() as trace:
        p = subprocess.run(traced(command + [""], [], trace.name), stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        calls = trace.read().decode(errors="replace").splitlines()
    if p.stderr:
        # strace's own complaint, or a sanitizer's, ends with the reason.
        reason = p.stderr.decode(errors="replace").strip().splitlines()[-1]
        return "murv cannot run under strace here: %s" % reason
    if not calls or not all(c.startswith("writev(1,") for c in calls):
        return NOT_FOR_THIS_BUILD + "it makes calls of its own beside murv's: %s" % (
            "; ".join(calls[:3]))
    return None


def traced(command, faults, trace):
    """`command` under strace, with each of `faults`, a (call, what, nth)
    such as ("read", "error=EINTR", 2) or ("writev", "retval=5", 1), made
    to happen once, at the nth call of its kind, instead of the call; its
    calls of those kinds go to the file `trace`."""
    args = ["strace", "-qq", "-o", trace, "-e", "trace=" + ",".join(TRACED_CALLS.values())]
    for call, what, nth in faults:
        args += ["-e", "inject=%s:%s:when=%d" % (TRACED_CALLS[call], what, nth)]
    return args + command


def injected(trace):
    """The calls that the faults replaced, from a trace `traced` wrote."""
    with open(trace, errors="replace") as f:
        return [line for line in f if line.rstrip().endswith("(INJECTED)")]
