#!/usr/bin/env python3
"""Writes the small generated seed archives of the zip and package fuzz targets into
fuzz/corpus/idml/: a minimal package, one whose mimetype entry is not first, one with a stored
story and a folder entry, and an ordinary zip. Run again after changing it; the output is kept."""
import os
import sys
import zipfile

CONTAINER = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
             '<container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container">'
             '<rootfiles><rootfile full-path="designmap.xml" media-type="text/xml"/></rootfiles>'
             '</container>\n')
DESIGNMAP = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
             '<Document xmlns:idPkg="http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging" '
             'DOMVersion="19.0" Self="d"><idPkg:Story src="Stories/Story_u1a.xml"/></Document>\n')
STORY = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
         '<idPkg:Story xmlns:idPkg="http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging" '
         'DOMVersion="19.0"><Story Self="u1a"><ParagraphStyleRange><CharacterStyleRange>'
         '<Content>Hello</Content></CharacterStyleRange></ParagraphStyleRange></Story>'
         '</idPkg:Story>\n')
MEDIA = "application/vnd.adobe.indesign-idml-package"


def write(path, entries):
    with zipfile.ZipFile(path, "w") as z:
        for name, data, method in entries:
            info = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
            info.compress_type = method
            z.writestr(info, data)


def main(folder):
    os.makedirs(folder, exist_ok=True)
    D, S = zipfile.ZIP_DEFLATED, zipfile.ZIP_STORED
    write(os.path.join(folder, "minimal.idml"),
          [("mimetype", MEDIA, S), ("META-INF/container.xml", CONTAINER, D),
           ("designmap.xml", DESIGNMAP, D), ("Stories/Story_u1a.xml", STORY, D)])
    write(os.path.join(folder, "mimetype-later.idml"),
          [("designmap.xml", DESIGNMAP, D), ("mimetype", MEDIA, D),
           ("META-INF/container.xml", CONTAINER, D), ("Stories/Story_u1a.xml", STORY, D)])
    write(os.path.join(folder, "stored-and-folder.idml"),
          [("mimetype", MEDIA, S), ("META-INF/", "", S), ("designmap.xml", DESIGNMAP, S),
           ("Stories/Story_u1a.xml", STORY, S)])
    write(os.path.join(folder, "plain.zip"), [("a.txt", "abc" * 20, D), ("b/c.txt", "", S)])


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus", "idml"))
