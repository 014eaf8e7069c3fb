#!/usr/bin/python3
"""Lists a folder or an ISO 9660 image as one reader sees it, one sorted line per entry:
"d PATH" for a directory, "f PATH SIZE [MD5]" for a file. Used by the image tests to compare
what each reader makes of an image with the folder it was made from."""
import hashlib
import os
import re
import subprocess
import sys


def md5_of_file(path):
    digest = hashlib.md5()
    with open(path, 'rb') as handle:
        for block in iter(lambda: handle.read(1 << 20), b''):
            digest.update(block)
    return digest.hexdigest()


def folder(root, with_md5):
    lines = []
    for top, dirs, files in os.walk(root):
        for name in dirs:
            lines.append('d ' + os.path.relpath(os.path.join(top, name), root))
        for name in files:
            path = os.path.join(top, name)
            line = 'f %s %d' % (os.path.relpath(path, root), os.path.getsize(path))
            if with_md5:
                line += ' ' + md5_of_file(path)
            lines.append(line)
    return lines


def pycdlib_listing(image, space):
    import pycdlib
    iso = pycdlib.PyCdlib()
    iso.open(image)
    key = {'iso': 'iso_path', 'joliet': 'joliet_path', 'rr': 'rr_path'}[space]
    lines = []
    for top, dirs, files in iso.walk(**{key: '/'}):
        base = top.rstrip('/')
        for name in dirs:
            lines.append('d ' + (base + '/' + name).lstrip('/'))
        for name in files:
            path = base + '/' + name
            record = iso.get_record(**{key: path})
            digest = hashlib.md5()

            class Sink:
                def write(self, data):
                    digest.update(data)

                # pycdlib pads a file it holds shorter than its record (the boot catalogue) by
                # seeking forward, which leaves zeros in a real file.
                def seek(self, offset, whence):
                    digest.update(bytes(offset))

            iso.get_file_from_iso_fp(Sink(), **{key: path})
            lines.append('f %s %d %s' % (path.lstrip('/'), record.get_data_length(), digest.hexdigest()))
    iso.close()
    return lines


def isoinfo_listing(image, flag):
    command = ['isoinfo', '-i', image, '-l'] + ([flag] if flag != '-l' else [])
    # isoinfo prints Joliet names in ISO 8859-1, the other names as the bytes recorded.
    encoding = 'latin-1' if flag == '-J' else 'utf-8'
    output = subprocess.run(command, capture_output=True, check=True).stdout.decode(encoding, 'replace')
    lines, current = [], ''
    for row in output.splitlines():
        heading = re.match(r'^Directory listing of (.*)$', row)
        if heading:
            current = heading.group(1).strip('/')
            continue
        entry = re.match(r'^([d-])\S+\s+\d+\s+\d+\s+\d+\s+(\d+)\s+\w+\s+\d+\s+\d+\s+\[\s*\d+\s+\d+\]\s\s(.*?)\s?$', row)
        if not entry or entry.group(3) in ('.', '..'):
            continue
        path = (current + '/' + entry.group(3)).lstrip('/')
        lines.append('d ' + path if entry.group(1) == 'd' else 'f %s %s' % (path, entry.group(2)))
    return lines


def xorriso_listing(image):
    output = subprocess.run(['xorriso', '-indev', image, '-find', '/', '-exec', 'lsdl'], capture_output=True,
                            check=True).stdout.decode('utf-8', 'replace')
    lines = []
    for row in output.splitlines():
        # A file of the last half year shows the time of day instead of the year; the boot
        # catalogue is of type "e".
        entry = re.match(r"^([de-])\S+\s+\d+\s+\d+\s+\d+\s+(\d+)\s+\w+\s+\d+\s+[\d:]+\s+'(.*)'$", row)
        if not entry or entry.group(3) == '/':
            continue
        path = entry.group(3).lstrip('/').replace("'\"'\"'", "'")
        lines.append('d ' + path if entry.group(1) == 'd' else 'f %s %s' % (path, entry.group(2)))
    return lines


def bsdtar_listing(image):
    output = subprocess.run(['bsdtar', '-tvf', image], capture_output=True, check=True).stdout.decode('utf-8', 'replace')
    lines = []
    for row in output.splitlines():
        entry = re.match(r'^([d-])\S+\s+\d+\s+\S+\s+\S+\s+(\d+)\s+\w+\s+\d+\s+[\d:]+\s+(.*)$', row)
        if not entry:
            continue
        path = entry.group(3).rstrip('/')
        if path == '.':
            continue
        lines.append('d ' + path if entry.group(1) == 'd' else 'f %s %s' % (path, entry.group(2)))
    return lines


def main():
    mode = sys.argv[1]
    if mode == 'folder':
        lines = folder(sys.argv[2], True)
    elif mode == 'folder-sizes':
        lines = folder(sys.argv[2], False)
    elif mode == 'pycdlib':
        lines = pycdlib_listing(sys.argv[2], sys.argv[3])
    elif mode == 'isoinfo':
        lines = isoinfo_listing(sys.argv[2], sys.argv[3])
    elif mode == 'xorriso':
        lines = xorriso_listing(sys.argv[2])
    elif mode == 'bsdtar':
        lines = bsdtar_listing(sys.argv[2])
    else:
        sys.exit('unknown mode ' + mode)
    sys.stdout.write(''.join(line + '\n' for line in sorted(lines)))


main()
