#!/usr/bin/env python3
"""Prints what a workbook holds, one fact a line, tab-separated:
sheet NAME
cell SHEET REF n|s|d VALUE      (n: a number, s: a text, d: a date, YYYY-MM-DD)
chart SHEET KIND GROUPING CATEGORIES VALUES[;CATEGORIES VALUES...]
axes SHEET KIND CATEGORY-ORIENTATION VALUE-ORIENTATION VALUE-AXIS-CROSSES
filter SHEET RANGE
page SHEET PAPER ORIENTATION FIT-WIDTH FIT-HEIGHT TITLE-ROWS FROZEN-AT
header SHEET LEFT CENTRE RIGHT
footer SHEET CENTRE RIGHT
column SHEET LETTER WIDTH
"""
import datetime
import re
import sys

import openpyxl


def unescaped(text):
    """A text as Excel shows it: _xHHHH_ stands for a character XML cannot
    hold (a control character); openpyxl leaves it as it is."""
    return re.sub(r"_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), text)


book = openpyxl.load_workbook(sys.argv[1])
out = []
for sheet in book.worksheets:
    out.append(f"sheet\t{sheet.title}")
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            kind = "n" if isinstance(cell.value, (int, float)) else "s"
            value = cell.value
            if isinstance(value, datetime.datetime):
                kind, value = "d", value.date().isoformat()
            if kind == "n" and float(value).is_integer():
                value = int(value)
            if kind == "s":
                value = unescaped(value)
            out.append(f"cell\t{sheet.title}\t{cell.coordinate}\t{kind}\t{value}")
    if sheet.auto_filter.ref:
        out.append(f"filter\t{sheet.title}\t{sheet.auto_filter.ref}")
    setup = sheet.page_setup
    fit = sheet.sheet_properties.pageSetUpPr
    fits = fit is not None and fit.fitToPage
    out.append(f"page\t{sheet.title}\t{setup.paperSize}\t{setup.orientation}\t"
               f"{(1 if setup.fitToWidth is None else setup.fitToWidth) if fits else '-'}\t{setup.fitToHeight if fits else '-'}\t"
               f"{sheet.print_title_rows}\t{sheet.freeze_panes}")
    part = lambda p: p.text or ""
    out.append(f"header\t{sheet.title}\t{part(sheet.oddHeader.left)}\t{part(sheet.oddHeader.center)}\t"
               f"{part(sheet.oddHeader.right)}")
    out.append(f"footer\t{sheet.title}\t{part(sheet.oddFooter.center)}\t{part(sheet.oddFooter.right)}")
    for letter, dimension in sorted(sheet.column_dimensions.items()):
        if dimension.width:
            out.append(f"column\t{sheet.title}\t{letter}\t{dimension.width:g}")
    for chart in sheet._charts:
        kind = type(chart).__name__
        if kind == "BarChart":
            kind += ":" + chart.type
        grouping = getattr(chart, "grouping", "") or ""
        series = []
        for s in chart.series:
            cat = s.cat.numRef.f if s.cat and s.cat.numRef else (s.cat.strRef.f if s.cat and s.cat.strRef else "")
            series.append(f"{cat} {s.val.numRef.f}")
        out.append(f"chart\t{sheet.title}\t{kind}\t{grouping}\t{';'.join(series)}")
        if hasattr(chart, "x_axis") and hasattr(chart, "y_axis"):
            out.append(f"axes\t{sheet.title}\t{kind}\t{chart.x_axis.scaling.orientation}\t"
                       f"{chart.y_axis.scaling.orientation}\t{chart.y_axis.crosses}")
sys.stdout.write("\n".join(out) + "\n")
