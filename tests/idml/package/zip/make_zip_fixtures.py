#!/usr/bin/env python3
"""Writes small zip fixtures made by other zip producers into the folder given as argument:
stream.idml   - Python's zipfile on a stream that cannot seek (data descriptors, flag bit 3)
infozip.idml  - Info-ZIP zip (folder entries, extra fields), when the zip command exists
quirks.idml   - parts with CRLF line ends, a byte-order mark and a DOCTYPE
duplicate.zip - two entries with one name
"""
import io
import os
import shutil
import subprocess
import sys
import warnings
import zipfile

MEDIA = b"application/vnd.adobe.indesign-idml-package"
CONTAINER = (b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
             b'<container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container">\n'
             b'\t<rootfiles>\n\t\t<rootfile full-path="designmap.xml" media-type="text/xml"/>\n'
             b'\t</rootfiles>\n</container>\n')
DESIGNMAP = (b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
             b'<?aid style="50" type="document" readerVersion="6.0" featureSet="257"?>\n'
             b'<Document xmlns:idPkg="http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging" '
             b'DOMVersion="19.0" Self="d">\n'
             b'\t<idPkg:Story src="Stories/Story_u1.xml"/>\n</Document>\n')
STORY = (b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
         b'<idPkg:Story xmlns:idPkg="http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging" '
         b'DOMVersion="19.0">\n\t<Story Self="u1">\n\t\t<ParagraphStyleRange>\n'
         + b''.join(b'\t\t\t<Content>Line %d of the story &amp; more</Content><Br/>\n' % i
                    for i in range(200))
         + b'\t\t</ParagraphStyleRange>\n\t</Story>\n</idPkg:Story>\n')


class NoSeek(io.RawIOBase):
    """A write-only stream without seek or tell, like a pipe."""
    def __init__(self):
        self.buf = bytearray()

    def writable(self):
        return True

    def write(self, b):
        self.buf += b
        return len(b)


def write_stream(path):
    sink = NoSeek()
    with zipfile.ZipFile(sink, "w") as z:
        z.writestr(zipfile.ZipInfo("mimetype", (2021, 5, 6, 7, 8, 10)), MEDIA,
                   compress_type=zipfile.ZIP_STORED)
        for name, data in (("META-INF/container.xml", CONTAINER), ("designmap.xml", DESIGNMAP),
                           ("Stories/Story_u1.xml", STORY)):
            z.writestr(zipfile.ZipInfo(name, (2022, 1, 2, 3, 4, 6)), data,
                       compress_type=zipfile.ZIP_DEFLATED)
    with open(path, "wb") as f:
        f.write(bytes(sink.buf))


def write_infozip(folder, path):
    if not shutil.which("zip"):
        return
    src = os.path.join(folder, "infozip-src")
    for name, data in (("mimetype", MEDIA), ("META-INF/container.xml", CONTAINER),
                       ("designmap.xml", DESIGNMAP), ("Stories/Story_u1.xml", STORY)):
        full = os.path.join(src, name)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)
    out = os.path.abspath(path)
    subprocess.run(["zip", "-q", "-X", "-0", out, "mimetype"], cwd=src, check=True)
    subprocess.run(["zip", "-q", "-r", out, "META-INF", "designmap.xml", "Stories"], cwd=src,
                   check=True)
    shutil.rmtree(src)


def write_quirks(path):
    crlf = DESIGNMAP.replace(b"\n", b"\r\n")
    bom = b"\xef\xbb\xbf" + STORY.replace(b"Story_u1", b"Story_u2").replace(b'"u1"', b'"u2"')
    doctype = (b'<?xml version="1.0"?>\n<!DOCTYPE note [<!ENTITY who "the writer">]>\n'
               b'<note>\n\tfrom &who;\n</note>\n')
    with zipfile.ZipFile(path, "w") as z:
        z.writestr("mimetype", MEDIA, compress_type=zipfile.ZIP_STORED)
        z.writestr("META-INF/container.xml", CONTAINER, compress_type=zipfile.ZIP_DEFLATED)
        z.writestr("designmap.xml", crlf, compress_type=zipfile.ZIP_DEFLATED)
        z.writestr("Stories/Story_u2.xml", bom, compress_type=zipfile.ZIP_DEFLATED)
        z.writestr("XML/Note.xml", doctype, compress_type=zipfile.ZIP_DEFLATED)


def write_duplicate(path):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        with zipfile.ZipFile(path, "w") as z:
            z.writestr("mimetype", MEDIA, compress_type=zipfile.ZIP_STORED)
            z.writestr("designmap.xml", DESIGNMAP, compress_type=zipfile.ZIP_DEFLATED)
            z.writestr("designmap.xml", DESIGNMAP, compress_type=zipfile.ZIP_DEFLATED)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    write_stream(os.path.join(folder, "stream.idml"))
    write_infozip(folder, os.path.join(folder, "infozip.idml"))
    write_quirks(os.path.join(folder, "quirks.idml"))
    write_duplicate(os.path.join(folder, "duplicate.zip"))


if __name__ == "__main__":
    main()
