#!/usr/bin/env python3
"""Reads an exported CSV back as a spreadsheet user would, and compares every cell with what the table showed.

    csv_readback.py <file.csv> <expected.json>

The CSV is GBK, as the program writes it. expected.json holds the rows as the table showed them, a list of lists
of texts. Two readers:
  1. Python's csv module: every row has its cells, each cell in the form the writer promises (a tab before the
     first cell, ="..." for a code outside it, an apostrophe before a formula), the text itself unchanged.
  2. LibreOffice (soffice, headless), when it is installed: the file opened as a spreadsheet and saved with its
     cells as shown. A text reads back exactly; a figure reads back as the same number (Calc shows 3.10 as 3.1 and
     1.5% as 1.50%), a clock time as the same time ("09:25:00 AM"); a formula guarded by an apostrophe shows the
     apostrophe and its text, and is not run.
Prints each cell that differs and exits 1 when any does (2 when LibreOffice was wanted and is missing).
"""
import csv
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

FIGURE = re.compile(r'^[-+]?\d+(\.\d+)?%?$')
AMOUNT = re.compile(r'^\d+(\.\d+)?(%|万|亿|万亿)?$')


def figure_value(text):
    # Leading zeros make a text, not a figure: a code such as 000001 must read back whole.
    if not FIGURE.match(text) or re.match(r'^[-+]?0\d', text):
        return None
    return float(text.rstrip('%')) / (100 if text.endswith('%') else 1)


def guarded(text):
    """The writer's formula guard: "=" and "@", and a sign before anything but a figure or an amount."""
    if text[:1] in ('=', '@'):
        return True
    if text[:1] not in ('-', '+'):
        return False
    rest = text[1:]
    if AMOUNT.match(rest):
        return False
    return not (text[0] == '-' and set(rest) <= {'-'})


def time_value(text):
    """Seconds of a clock time as the table shows it ("09:25:00", "09:25") or as Calc does ("09:25:00 AM")."""
    m = re.match(r'^(\d{1,2}):(\d{2})(?::(\d{2}))?(?: ([AP]M))?$', text)
    if not m:
        return None
    hours = int(m.group(1)) % 12 + (12 if m.group(4) == 'PM' else 0) if m.group(4) else int(m.group(1))
    return hours * 3600 + int(m.group(2)) * 60 + int(m.group(3) or 0)


def written_form(text, first):
    if first:
        return '\t' + (("'" + text) if guarded(text) else text)
    if re.fullmatch(r'\d{6}', text):
        return '="%s"' % text
    return ("'" + text) if guarded(text) else text


def read_python(path, expected):
    with open(path, 'rb') as f:
        text = f.read().decode('gbk')
    rows = list(csv.reader(io.StringIO(text, newline='')))
    faults = []
    if len(rows) != len(expected):
        faults.append('python csv: %d rows, expected %d' % (len(rows), len(expected)))
    for r, (got, want) in enumerate(zip(rows, expected)):
        if len(got) != len(want):
            faults.append('python csv row %d: %d cells, expected %d: %r' % (r, len(got), len(want), got))
            continue
        for c, (cell, shown) in enumerate(zip(got, want)):
            if cell != written_form(shown, c == 0):
                faults.append('python csv row %d cell %d: %r, expected %r' % (r, c, cell, written_form(shown, c == 0)))
    return faults


def read_calc(path, expected):
    soffice = shutil.which('soffice') or shutil.which('libreoffice')
    if not soffice:
        return None
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, 'in.csv')
        with open(path, 'rb') as f:
            data = f.read().decode('gbk')
        with open(source, 'w', encoding='utf-8', newline='') as f:
            f.write(data)
        out = os.path.join(work, 'out')
        # Import: comma, double quote, UTF-8, from line 1. Export: the same, cells as shown.
        subprocess.run([soffice, '--headless', '-env:UserInstallation=file://' + os.path.join(work, 'profile'),
                        '--infilter=CSV:44,34,76,1',
                        '--convert-to', 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false',
                        '--outdir', out, source], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=300)
        with open(os.path.join(out, 'in.csv'), encoding='utf-8', newline='') as f:
            rows = list(csv.reader(f))
    faults = []
    for r, want in enumerate(expected):
        got = rows[r] if r < len(rows) else []
        for c, shown in enumerate(want):
            cell = got[c] if c < len(got) else ''
            if c == 0:
                cell = cell.lstrip('\t')
            if guarded(shown):
                ok = cell == "'" + shown
            else:
                value = figure_value(shown)
                ok = cell == shown or (value is not None and figure_value(cell.replace(',', '')) is not None
                                       and abs(figure_value(cell.replace(',', '')) - value) < 1e-9)
            if not ok and time_value(shown) is not None:
                ok = time_value(cell) == time_value(shown)
            if not ok:
                faults.append('calc row %d cell %d: %r, shown in the table as %r' % (r, c, cell, shown))
    return faults


def main():
    path, expected_path = sys.argv[1], sys.argv[2]
    with open(expected_path, encoding='utf-8') as f:
        expected = json.load(f)
    faults = read_python(path, expected)
    calc = read_calc(path, expected)
    if calc is None:
        print('LibreOffice not found')
        if os.environ.get('CSV_READBACK_NEEDS_CALC'):
            return 2
    else:
        faults += calc
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
