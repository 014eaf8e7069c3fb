#!/usr/bin/python3
"""Prints a file's length as pycdlib reads it from an image, then the bytes at given offsets:
pycdlib_bytes_at.py IMAGE RR-PATH OFFSET:COUNT..."""
import sys

import pycdlib

iso = pycdlib.PyCdlib()
iso.open(sys.argv[1])
key = "iso_path" if ";" in sys.argv[2] else "rr_path"
with iso.open_file_from_iso(**{key: sys.argv[2]}) as handle:
    print(handle.length())
    for request in sys.argv[3:]:
        offset, count = (int(part) for part in request.split(':'))
        handle.seek(offset)
        print(handle.read(count).hex())
iso.close()
