#!/usr/bin/env python3
"""The written house rules that a machine can check (docs/CODING.md).

Run from anywhere: check_rules.py [SOURCE_DIR]. Prints one line per breach and exits 1 when
there is any; prints "rules: N checks passed" otherwise.
"""
import os
import re
import sys
from pathlib import Path

root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2])
src = root / "src"
breaches = []


def sources(folder, suffixes=(".h", ".cpp")):
    for path in sorted(folder.rglob("*")):
        if path.suffix in suffixes and path.is_file():
            yield path


def rel(path):
    return path.relative_to(root).as_posix()


def is_core(path):
    parts = path.relative_to(src).parts
    return parts[0] in ("base", "protocol") or "core" in parts[:-1]


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


# The tool browser is a program of its own (its QSocketNotifier is no control).
gui_program = [p for p in sources(src) if not rel(p).startswith("src/verify/browser/")]

# 1. Enabled states go through BusyIndicator::setRuleEnabled.
for path in gui_program:
    if rel(path).startswith("src/ui/BusyIndicator."):
        continue
    for number, line in enumerate(strip_comments(path.read_text()).splitlines(), 1):
        if re.search(r"\bsetEnabled\s*\(", line):
            breaches.append(f"{rel(path)}:{number}: setEnabled outside BusyIndicator")

# 2. Includes never run back up. The build proves most of it (each layer is a library that sees
# only its own folders and those of the layers below: src/CMakeLists.txt); what it cannot see
# is checked here: a path written relative to the file, Qt headers named with their module
# (<QtWidgets/...> and <QtNetwork/...> resolve through Qt's common include folder), and the
# composition root named by a file outside it.
widgets_dir = None
for candidate in ("/usr/include/x86_64-linux-gnu/qt6/QtWidgets", "/usr/include/qt6/QtWidgets"):
    if os.path.isdir(candidate):
        widgets_dir = candidate
widget_headers = set(os.listdir(widgets_dir)) if widgets_dir else set()
transport_headers = {"protocol/HttpTransport.h", "protocol/HostCookieJar.h",
                     "protocol/OneShotUpload.h"}
include = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
for path in sources(src):
    name = rel(path)
    top = path.relative_to(src).parts[0]
    for kind, header in include.findall(path.read_text()):
        base = header.split("/")[-1]
        if kind == '"' and ".." in header.split("/"):
            breaches.append(f"{name}: includes {header}: name the folder from src/")
        if kind == "<" and (header.startswith("QtNetwork/") or base.startswith("QNetwork")
                            or base in ("QSslSocket", "QTcpSocket", "QSslConfiguration")):
            if top not in ("protocol",) and not name.startswith("src/verify/browser/"):
                breaches.append(f"{name}: includes {header}: the network is src/protocol's")
        # The pay step sends what its branches give it and knows no feature above it.
        if kind == '"' and top == "payment" and header.split("/")[0] in ("recharge", "verify"):
            breaches.append(f"{name}: includes {header}: the pay step goes through its branches")
        # Every call goes through ServiceClient: the transport is src/protocol's own.
        if kind == '"' and header in transport_headers and top != "protocol":
            breaches.append(f"{name}: includes {header}: calls go through ServiceClient")
        if not is_core(path):
            if top != "app" and header.startswith("app/"):
                breaches.append(f"{name}: includes {header}: a feature knows the window as Shell")
            continue
        if kind == "<" and (header.startswith("QtWidgets") or base in widget_headers):
            breaches.append(f"{name}: includes {header}: the core has no Widgets")
        if kind == '"' and "/" in header:
            target = src / header
            if target.exists() and not is_core(target):
                breaches.append(f"{name}: includes {header}: the core includes only the core")

# The network classes and the transport are named only inside src/protocol (a declaration
# without its include would still hand them around).
network_names = re.compile(r"\b(QNetworkAccessManager|QNetworkReply|QNetworkRequest|HttpTransport)\b")
for path in sources(src):
    name = rel(path)
    if name.startswith(("src/protocol/", "src/verify/browser/")):
        continue
    for number, line in enumerate(strip_comments(path.read_text()).splitlines(), 1):
        found = network_names.search(line)
        if found and not line.lstrip().startswith("#"):
            breaches.append(f"{name}:{number}: names {found.group(1)}: calls go through ServiceClient")

# 3. Every judge() settles the shared replies before it reads the reply.
judge = re.compile(r"\bjudge\s*\(([^)]*)\)\s*(?:const\s*)?\{", re.S)
for path in sources(src):
    if not is_core(path):
        continue
    text = strip_comments(path.read_text())
    for match in judge.finditer(text):
        if "ServiceReply" not in match.group(1):
            continue
        body = text[match.end():]
        settle = body.find("settleSharedReply")
        before = body[:settle] if settle >= 0 else body
        if settle < 0 or re.search(r"\breply\s*\.", before):
            number = text[:match.start()].count("\n") + 1
            breaches.append(f"{rel(path)}:{number}: judge() reads the reply before settleSharedReply")

# 4. Every script the client calls has a row of its own in the late-reply table; the login
# is the one exchange no login is waiting on (its reply starts the generation).
late = (root / "tests/app/tst_late_replies.cpp").read_text()
rows = set(re.findall(r'table\[[^\]]*\]\s*=\s*\{\s*"([a-z0-9_]+\.php)"', late))
scripts = set()
for path in sources(src):
    if is_core(path) and path.name.endswith(("Exchange.h", "Exchange.cpp")):
        scripts.update(re.findall(r'"([a-z0-9_]+\.php)"', path.read_text()))
for script in sorted(scripts - {"denglu.php"}):
    if script not in rows:
        breaches.append(f"tests/app/tst_late_replies.cpp: no row for {script}")

for breach in breaches:
    print(breach)
if breaches:
    print(f"rules: {len(breaches)} breaches")
    sys.exit(1)
print("rules: 4 checks passed")
