#!/usr/bin/python3
"""A fax program for the tests: appends its arguments and, per page file, its size and TIFF
dimensions to <log>.jsonl. Exits with 3 when the number is 'fail'."""
import json
import sys

log = sys.argv[1]
args = sys.argv[2:]
pages = []
for a in args:
    if a.endswith(".tif"):
        with open(a, "rb") as f:
            data = f.read()
        pages.append({"file": a, "size": len(data), "tiff": data[:2] in (b"II", b"MM")})
with open(log, "a") as f:
    f.write(json.dumps({"args": args, "pages": pages}, ensure_ascii=False) + "\n")
if "fail" in args:
    print("line busy", file=sys.stderr)
    sys.exit(3)
