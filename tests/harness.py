"""Open descriptors holding given bytes, for standard input in the tests."""

import os
import tempfile


def pipe_holding(data):
    """The read end of a pipe that holds `data` and then ends."""
    r, w = os.pipe()
    os.write(w, data)
    os.close(w)
    return r


def file_holding(data):
    """A seekable file that holds `data`, open at its start."""
    with tempfile.TemporaryFile() as f:
        f.write(data)
        f.seek(0)
        return os.dup(f.fileno())
