#!/usr/bin/python3
# Reads an XLSX file back with openpyxl and prints what a spreadsheet user would see as JSON:
# every cell with a value or a border, merged ranges and the print setup.
import json
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
sheet = book.active
cells = {}
for row in sheet.iter_rows():
    for cell in row:
        border = {side: getattr(cell.border, side).style for side in ("left", "top", "right", "bottom")
                  if getattr(cell.border, side) is not None and getattr(cell.border, side).style}
        if cell.value is None and not border:
            continue
        value = cell.value
        kind = type(value).__name__
        if hasattr(value, "isoformat"):
            value = value.isoformat()
        cells[cell.coordinate] = {
            "value": value, "type": kind, "bold": bool(cell.font.b),
            "align": cell.alignment.horizontal, "format": cell.number_format, "border": border,
        }
print(json.dumps({
    "cells": cells,
    "merged": [str(r) for r in sheet.merged_cells.ranges],
    "maxRow": sheet.max_row,
    "fitToPage": bool(sheet.sheet_properties.pageSetUpPr and sheet.sheet_properties.pageSetUpPr.fitToPage),
    # Both default to 1 when the file leaves them out.
    "fitToWidth": 1 if sheet.page_setup.fitToWidth is None else int(sheet.page_setup.fitToWidth),
    "fitToHeight": 1 if sheet.page_setup.fitToHeight is None else int(sheet.page_setup.fitToHeight),
    "breaks": [b.id for b in sheet.row_breaks.brk],
}, ensure_ascii=False))
