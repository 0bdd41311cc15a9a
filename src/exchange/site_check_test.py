#!/usr/bin/python3
"""Checks the pages of an export folder as a browser and a link checker would: every .html
file (the folder's and its players/ folder's) is parsed with an HTML5 parser that refuses
any parse error, holds no script and no outside resource, and every href and src in it
names a file of the export. Each chart (<svg>) has its text alternatives: role="img", an
aria-label, a <title> and a <desc>. Prints one line per page: its name, its links and its
charts; exits 1 with the first fault."""
import os
import sys
import urllib.parse

import html5lib

NS = "{http://www.w3.org/1999/xhtml}"
SVG = "{http://www.w3.org/2000/svg}"


def fault(text):
    sys.exit(text)


def check_chart(name, svg):
    if svg.get("role") != "img" or not svg.get("aria-label"):
        fault(f"{name}: a chart without role=img and aria-label")
    for part in ("title", "desc"):
        element = svg.find(SVG + part)
        if element is None or not (element.text or "").strip():
            fault(f"{name}: a chart without its <{part}>")


def check_page(folder, name):
    parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=True)
    with open(os.path.join(folder, name), "rb") as f:
        try:
            root = parser.parse(f)
        except html5lib.html5parser.ParseError as e:
            fault(f"{name}: not valid HTML5: {e} {parser.errors}")
    links = charts = 0
    for element in root.iter():
        tag = str(element.tag).replace(NS, "")
        if tag in ("script", "link", "img", "iframe", "object", "embed"):
            fault(f"{name}: an outside resource or script: <{tag}>")
        if tag == SVG + "svg":
            check_chart(name, element)
            charts += 1
        for attribute in ("href", "src"):
            target = element.get(attribute)
            if target is None:
                continue
            path = urllib.parse.urlsplit(target)
            if path.scheme or path.netloc:
                fault(f"{name}: a link outside the export: {target}")
            resolved = os.path.normpath(os.path.join(os.path.dirname(name), path.path))
            if resolved.startswith("..") or not os.path.isfile(os.path.join(folder, resolved)):
                fault(f"{name}: {attribute}={target} names no file of the export")
            links += 1
    print(f"{name}\t{links} links\t{charts} charts")


def main():
    folder = sys.argv[1]
    pages = sorted(n for n in os.listdir(folder) if n.endswith(".html"))
    players = os.path.join(folder, "players")
    if os.path.isdir(players):
        pages += sorted("players/" + n for n in os.listdir(players) if n.endswith(".html"))
    for name in pages:
        check_page(folder, name)


main()
