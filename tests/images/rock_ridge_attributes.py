#!/usr/bin/python3
"""Lists the POSIX attributes of a folder, or of the Rock Ridge records of an image as one reader
sees them, one sorted line per entry: "PATH KIND MODE UID GID", MODE the permission bits with
setuid, setgid and sticky in octal; "times" adds the modification time in seconds where the
reader gives it whole (the folder and pycdlib); "plain" leaves out the setuid, setgid and sticky
bits, which isoinfo does not show.

  rock_ridge_attributes.py folder ROOT [keep|drop] [times] [plain]
  rock_ridge_attributes.py pycdlib|isoinfo|xorriso|bsdtar IMAGE [times]

With "drop" the folder is listed as an image that does not keep ownership should record it:
owned by 0/0, without setuid and setgid bits."""
import calendar
import os
import re
import stat
import subprocess
import sys


def line(path, kind, mode, uid, gid, mtime=None):
    text = '%s %s %04o %d %d' % (path, kind, mode & 0o7777, uid, gid)
    return text if mtime is None else text + ' %d' % mtime


def folder(root, keep, times, plain):
    lines = []
    for top, dirs, files in os.walk(root):
        for name in dirs + files:
            path = os.path.join(top, name)
            status = os.lstat(path)
            mode, uid, gid = status.st_mode, status.st_uid, status.st_gid
            if not keep:
                mode &= ~(stat.S_ISUID | stat.S_ISGID)
                uid = gid = 0
            if plain:
                mode &= ~(stat.S_ISUID | stat.S_ISGID | stat.S_ISVTX)
            kind = 'd' if stat.S_ISDIR(mode) else 'f'
            lines.append(line(os.path.relpath(path, root), kind, mode, uid, gid,
                              int(status.st_mtime) if times else None))
    return lines


def mode_from_text(text):
    """The permission bits of an ls-style mode text such as "-rwsr-sr-t"."""
    mode = 0
    for index, (letter, bit) in enumerate(zip(text[1:10], [0o400, 0o200, 0o100, 0o40, 0o20, 0o10, 4, 2, 1])):
        if letter not in '-ST':
            mode |= bit
        if index in (2, 5, 8) and letter in 'sStT':
            mode |= {2: stat.S_ISUID, 5: stat.S_ISGID, 8: stat.S_ISVTX}[index]
            if letter in 'ST':
                mode &= ~bit
    return mode


def pycdlib_listing(image, times):
    import pycdlib
    pycdlib.PyCdlib._parse_udf_descriptors = lambda self: None
    pycdlib.PyCdlib._walk_udf_directories = lambda self, extent_to_inode: None
    iso = pycdlib.PyCdlib()
    iso.open(image)
    lines = []
    for top, dirs, files in iso.walk(rr_path='/'):
        base = top.rstrip('/')
        for name in dirs + files:
            path = base + '/' + name
            rock_ridge = iso.get_record(rr_path=path).rock_ridge
            entries = [rock_ridge.dr_entries, rock_ridge.ce_entries]
            px = next(entry.px_record for entry in entries if entry.px_record)
            mtime = None
            if times:
                tf = next(entry.tf_record for entry in entries if entry.tf_record)
                # pycdlib names the stamps in the order creation, access, modification, while
                # RRIP's flag bits 1 and 2 are modification and access: its "access_time" is the
                # modification stamp.
                date = tf.access_time
                mtime = calendar.timegm((date.years_since_1900 + 1900, date.month, date.day_of_month, date.hour,
                                         date.minute, date.second)) - date.gmtoffset * 15 * 60
            kind = 'd' if stat.S_ISDIR(px.posix_file_mode) else 'f'
            lines.append(line(path.lstrip('/'), kind, px.posix_file_mode, px.posix_user_id, px.posix_group_id, mtime))
    iso.close()
    return lines


def run(command):
    return subprocess.run(command, capture_output=True, check=True).stdout.decode('utf-8', 'replace')


def isoinfo_listing(image):
    lines, current = [], ''
    for row in run(['isoinfo', '-i', image, '-l', '-R']).splitlines():
        heading = re.match(r'^Directory listing of (.*)$', row)
        if heading:
            current = heading.group(1).strip('/')
            continue
        entry = re.match(r'^(\S{10})\s+\d+\s+(\d+)\s+(\d+)\s+\d+\s+\w+\s+\d+\s+\d+\s+\[\s*\d+\s+\d+\]\s\s(.*?)\s?$', row)
        if not entry or entry.group(4) in ('.', '..'):
            continue
        path = (current + '/' + entry.group(4)).lstrip('/')
        text = entry.group(1)
        # isoinfo prints the owner and group in octal.
        lines.append(line(path, 'd' if text[0] == 'd' else 'f', mode_from_text(text), int(entry.group(2), 8),
                          int(entry.group(3), 8)))
    return lines


def xorriso_listing(image):
    lines = []
    for row in run(['xorriso', '-indev', image, '-find', '/', '-exec', 'lsdl']).splitlines():
        entry = re.match(r"^(\S{10})\s+\d+\s+(\d+)\s+(\d+)\s+\d+\s+\w+\s+\d+\s+[\d:]+\s+'(.*)'$", row)
        if not entry or entry.group(4) == '/':
            continue
        text = entry.group(1)
        path = entry.group(4).lstrip('/').replace("'\"'\"'", "'")
        lines.append(line(path, 'd' if text[0] == 'd' else 'f', mode_from_text(text), int(entry.group(2)),
                          int(entry.group(3))))
    return lines


def bsdtar_listing(image):
    lines = []
    for row in run(['bsdtar', '--numeric-owner', '-tvf', image]).splitlines():
        entry = re.match(r'^(\S{10})\s+\d+\s+(\d+)\s+(\d+)\s+\d+\s+\w+\s+\d+\s+[\d:]+\s+(.*)$', row)
        if not entry:
            continue
        path = entry.group(4).rstrip('/')
        if path == '.':
            continue
        text = entry.group(1)
        lines.append(line(path, 'd' if text[0] == 'd' else 'f', mode_from_text(text), int(entry.group(2)),
                          int(entry.group(3))))
    return lines


def main():
    mode, target, rest = sys.argv[1], sys.argv[2], sys.argv[3:]
    times = 'times' in rest
    if mode == 'folder':
        lines = folder(target, 'keep' in rest, times, 'plain' in rest)
    elif mode == 'pycdlib':
        lines = pycdlib_listing(target, times)
    elif mode == 'isoinfo':
        lines = isoinfo_listing(target)
    elif mode == 'xorriso':
        lines = xorriso_listing(target)
    elif mode == 'bsdtar':
        lines = bsdtar_listing(target)
    else:
        sys.exit('unknown mode ' + mode)
    sys.stdout.write(''.join(entry + '\n' for entry in sorted(lines)))


main()
