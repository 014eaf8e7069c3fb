#!/usr/bin/python3
"""iso_listing.py for the ISO 9660 side of a UDF image: pycdlib reads the UDF descriptors of an
image too and refuses those it does not lay out itself (a file set descriptor without a
terminating descriptor), so its UDF parsing is left out here."""
import os
import runpy
import sys

import pycdlib

pycdlib.PyCdlib._parse_udf_descriptors = lambda self: None
pycdlib.PyCdlib._walk_udf_directories = lambda self, extent_to_inode: None

runpy.run_path(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'iso9660', 'iso_listing.py'),
               run_name='__main__')
