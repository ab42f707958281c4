#!/usr/bin/python3
"""Finds the login form of a running Vardelo client through the accessibility bus.

Waits (up to --timeout seconds) for an application whose name starts with "vardelo" on the
AT-SPI desktop, then looks in its tree for every control the login form must offer to a
screen reader, by role and name. Prints what it found and exits 0 when all are there.
"""
import argparse
import sys
import time

import pyatspi

# (role, accessible name) of each control the login form offers.
WANTED = [
    (pyatspi.ROLE_TEXT, "用户名"),
    (pyatspi.ROLE_PASSWORD_TEXT, "登录密码"),
    (pyatspi.ROLE_PUSH_BUTTON, "登录系统"),
]
# Either role is fine for a password box: Qt reports a masked box as a password text
# only while it masks.
SAME_ROLES = {pyatspi.ROLE_PASSWORD_TEXT: {pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_TEXT}}


def find_application(prefix):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and (app.name or "").lower().startswith(prefix):
            return app
    return None


def walk(node, depth=0, limit=40):
    """The node and its descendants on screen (hidden views are left out: every node is
    a round trip on the bus)."""
    if node is None or depth > limit:
        return
    try:
        if depth > 0 and not node.getState().contains(pyatspi.STATE_SHOWING):
            return
    except Exception:
        return
    yield node
    for i in range(node.childCount):
        try:
            child = node.getChildAtIndex(i)
        except Exception:  # a node that went away while walking
            continue
        yield from walk(child, depth + 1, limit)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", default="vardelo")
    parser.add_argument("--timeout", type=float, default=30.0)
    args = parser.parse_args()

    started = time.monotonic()
    deadline = started + args.timeout
    found = {}
    app = None
    while time.monotonic() < deadline:
        app = app or find_application(args.app)
        if app is not None:
            found = {}
            for node in walk(app):
                try:
                    role, name = node.getRole(), node.name or ""
                except Exception:
                    continue
                for wanted_role, wanted_name in WANTED:
                    roles = SAME_ROLES.get(wanted_role, {wanted_role})
                    if role in roles and name == wanted_name and name not in found:
                        states = node.getState()
                        found[name] = "%s, %s, %s" % (
                            node.getRoleName(),
                            "showing" if states.contains(pyatspi.STATE_SHOWING) else "hidden",
                            "focusable" if states.contains(pyatspi.STATE_FOCUSABLE) else "not focusable",
                        )
            if len(found) == len(WANTED):
                break
        time.sleep(0.2)

    if app is None:
        print("no application named %s* on the accessibility bus" % args.app)
        return 1
    print("application: %s (%s), looked for %.1f s" % (app.name, app.getRoleName(),
                                                      time.monotonic() - started))
    missing = []
    for _, name in WANTED:
        if name in found:
            print("  found  %-8s %s" % (name, found[name]))
        else:
            missing.append(name)
            print("  MISSING %s" % name)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
