#!/usr/bin/python3
"""Reads an export folder back as a spreadsheet and a browser would: each CSV file with
Python's csv module, league.html with an HTML5 parser that refuses any parse error. Prints
one line per record: the file's name, a tab, the record's fields as a JSON list. For the
page, the records are the title, the headings and the rows of its tables, a <br> read as
a line feed. Exits 1 with the reason when a file does not read."""
import csv
import json
import sys

import html5lib

CSV_FILES = ["standings.csv", "players.csv", "handicaps.csv", "stats.csv", "teams.csv",
             "courses.csv"]
NS = "{http://www.w3.org/1999/xhtml}"


def show(name, fields):
    print(name + "\t" + json.dumps(fields, ensure_ascii=False))


def read_csv(folder, name):
    with open(f"{folder}/{name}", "rb") as f:
        if not f.read().startswith(b"\xef\xbb\xbf"):
            sys.exit(f"{name}: no byte-order mark")
    with open(f"{folder}/{name}", encoding="utf-8-sig", newline="") as f:
        for row in csv.reader(f, strict=True):
            show(name, row)


def text_of(element):
    parts = [element.text or ""]
    for child in element:
        parts.append("\n" if child.tag == NS + "br" else text_of(child))
        parts.append(child.tail or "")
    return "".join(parts)


def read_page(folder):
    parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=True)
    with open(f"{folder}/league.html", "rb") as f:
        try:
            root = parser.parse(f)
        except html5lib.html5parser.ParseError as e:
            sys.exit(f"league.html: not valid HTML5: {e} {parser.errors}")
    for element in root.iter():
        tag = element.tag.replace(NS, "")
        if tag in ("title", "h1", "h2", "h3", "p"):
            show("league.html", [tag, text_of(element)])
        elif tag == "tr":
            show("league.html", [text_of(cell) for cell in element])
        elif tag in ("script", "link", "img", "iframe", "object"):
            sys.exit(f"league.html: an outside resource or script: <{tag}>")


def main():
    folder = sys.argv[1]
    for name in CSV_FILES:
        read_csv(folder, name)
    read_page(folder)


main()
