#!/usr/bin/env python3
"""Moves the resources the browser's first frame does not draw into one package that
the page fetches after that frame, and lists them in RESOURCES/later.json with what
the game must know of them before they are there (a picture's pixel size, a sound's
length) and where each lies in the package.

Usage: pack_later.py RESOURCES PACKAGE PATTERN...
PATTERN: a file name under RESOURCES with shell wildcards ("Images/txt_*"); the
pictures' .meta.json files stay (the game lays out with them from the start)."""
import fnmatch
import json
import os
import struct
import sys


def png_size(data):
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG file')
    return struct.unpack('>II', data[16:24])


def webp_size(data):
    if data[:4] != b'RIFF' or data[8:12] != b'WEBP':
        raise ValueError('not a WebP file')
    chunk = data[12:16]
    if chunk == b'VP8X':
        return (int.from_bytes(data[24:27], 'little') + 1, int.from_bytes(data[27:30], 'little') + 1)
    if chunk == b'VP8L':
        bits = int.from_bytes(data[21:25], 'little')
        return ((bits & 0x3fff) + 1, (bits >> 14 & 0x3fff) + 1)
    if chunk == b'VP8 ':
        return (int.from_bytes(data[26:28], 'little') & 0x3fff, int.from_bytes(data[28:30], 'little') & 0x3fff)
    raise ValueError('an unknown WebP chunk')


def wav_seconds(data):
    byte_rate = struct.unpack('<I', data[28:32])[0]
    return struct.unpack('<I', data[40:44])[0] / byte_rate if byte_rate else 0


def ogg_seconds(data):
    """The last page's granule position (samples) over the rate of the Vorbis header."""
    head = data.find(b'\x01vorbis')
    last = data.rfind(b'OggS')
    if head < 0 or last < 0:
        raise ValueError('not an Ogg Vorbis file')
    rate = struct.unpack('<I', data[head + 12:head + 16])[0]
    samples = struct.unpack('<q', data[last + 6:last + 14])[0]
    return samples / rate if rate else 0


def describe(name, data):
    extension = os.path.splitext(name)[1]
    if extension == '.png':
        width, height = png_size(data)
        return {'width': width, 'height': height}
    if extension == '.webp':
        width, height = webp_size(data)
        return {'width': width, 'height': height}
    if extension == '.wav':
        return {'seconds': round(wav_seconds(data), 4)}
    if extension == '.ogg':
        return {'seconds': round(ogg_seconds(data), 4)}
    return {}


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    root, package, patterns = sys.argv[1], sys.argv[2], sys.argv[3:]
    names = []
    for folder, _, files in os.walk(root):
        for file in files:
            name = os.path.relpath(os.path.join(folder, file), root).replace(os.sep, '/')
            if name.endswith('.meta.json') or name == 'later.json':
                continue
            if any(fnmatch.fnmatchcase(name, pattern) for pattern in patterns):
                names.append(name)
    names.sort()
    entries, start = [], 0
    with open(package, 'wb') as out:
        for name in names:
            with open(os.path.join(root, name), 'rb') as file:
                data = file.read()
            try:
                entry = {'name': name, 'start': start, 'size': len(data), **describe(name, data)}
            except (ValueError, struct.error) as error:
                sys.exit(f'pack_later: {name}: {error}')
            out.write(data)
            entries.append(entry)
            start += len(data)
    for name in names:
        os.remove(os.path.join(root, name))
    with open(os.path.join(root, 'later.json'), 'w') as out:
        json.dump({'package': os.path.basename(package), 'size': start, 'files': entries}, out, indent=1)
        out.write('\n')
    print(f'later files: {len(names)} files, {start} bytes in {package}')


if __name__ == '__main__':
    main()
