#!/usr/bin/python3
"""Reads the messages smtp_sink.py stored in a folder and prints them as JSON: envelope, the
header names, decoded subject and To, the text body and each attachment, decoded into --out."""
import email
import email.policy
import json
import os
import sys

folder, out = sys.argv[1], sys.argv[2]
mails = []
n = 1
while os.path.exists(os.path.join(folder, f"{n}.eml")):
    with open(os.path.join(folder, f"{n}.eml"), "rb") as f:
        raw = f.read()
    with open(os.path.join(folder, f"{n}.json")) as f:
        envelope = json.load(f)
    msg = email.message_from_bytes(raw, policy=email.policy.default)
    body = msg.get_body(preferencelist=("plain", "html"))
    attachments = []
    for i, part in enumerate(msg.iter_attachments()):
        path = os.path.join(out, f"{n}_{i}_{part.get_filename()}")
        with open(path, "wb") as f:
            f.write(part.get_payload(decode=True))
        attachments.append({"name": part.get_filename(), "path": path})
    mails.append({
        "rcpt": envelope["rcpt"],
        "from": envelope["from"],
        "headers": list(msg.keys()),
        "to": str(msg["To"]),
        "subject": str(msg["Subject"]),
        "body": body.get_content() if body else "",
        "bodyType": body.get_content_type() if body else "",
        "attachments": attachments,
        "defects": [str(d) for d in msg.defects],
    })
    n += 1
print(json.dumps(mails, ensure_ascii=False))
