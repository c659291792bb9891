#!/usr/bin/env python3
"""Fails when the app's keep rules (proguard-rules.pro) miss a class or member the library finds by name.

A minifier (R8, ProGuard) renames or drops Java classes and members that no Java code reaches; the
library reaches them through JNI, by name, where the minifier cannot look. What it names:
  - the classes it finds (FindClass("a/b/C"), and the class constants of its call tables:
    a `k...Class = "a/b/C"` beside the table of `HostMethod` or `JavaMethod` entries in one file),
  - the methods and fields it looks up (the entries of those tables, and string literals given to
    GetMethodID, GetStaticMethodID, GetFieldID and GetStaticFieldID on a class found by name),
  - the native methods it exports (Java_<class>_<method> in the built library's dynamic symbols).
The platform's own classes (java., javax., android., dalvik.) are never renamed and need no rule;
a lookup on the class of an object the VM handed over (GetObjectClass) is one on such a class.

  check_keep_rules.py --rules FILE --library LIB [--readelf READELF] SOURCE_FOLDER...
"""
import argparse
import os
import re
import subprocess
import sys

PLATFORM = ("java.", "javax.", "android.", "dalvik.")
SOURCE_SUFFIXES = (".cpp", ".cxx", ".cc", ".h", ".hpp")

CLASS_LITERAL = r'"([A-Za-z_][\w$]*(?:/[A-Za-z_][\w$]*)+)"'
FIND_CLASS = re.compile(r"(?:(\w+)\s*=\s*)?[\w>.:-]*\bFindClass\s*\(\s*" + CLASS_LITERAL)
CLASS_CONSTANT = re.compile(r"\bk\w*Class\s*=\s*" + CLASS_LITERAL)
TABLE_ENTRY = re.compile(r"\b(?:HostMethod|JavaMethod)\s+\w+\s*\{\s*\"(\w+)\"")
LOOKUP = re.compile(r"\bGet(Static)?(Method|Field)ID\s*\(\s*([^,()]+(?:\([^()]*\))?)\s*,\s*\"(\w+)\"")
OBJECT_CLASS = re.compile(r"(\w+)\s*=\s*[\w>.:-]*\bGetObjectClass\s*\(")


def dotted(jni_name):
    return jni_name.replace("/", ".")


def is_platform(cls):
    return cls.startswith(PLATFORM)


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def scan_sources(folders):
    """(class, member, kind, where) for every member named; classes alone as member None."""
    named = []
    for folder in folders:
        for root, _, files in os.walk(folder):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(root, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                named += scan_file(path, text)
    return named


def scan_file(path, text):
    named = []
    found = {}  # variable -> class found by name in this file
    for m in FIND_CLASS.finditer(text):
        cls = dotted(m.group(2))
        named.append((cls, None, "class", f"{path}:{line_of(text, m.start())}"))
        if m.group(1):
            found[m.group(1)] = cls
    constants = [dotted(m.group(1)) for m in CLASS_CONSTANT.finditer(text)]
    for cls in constants:
        named.append((cls, None, "class", path))
    entries = list(TABLE_ENTRY.finditer(text))
    if entries:
        owners = [c for c in constants if not is_platform(c)]
        if len(owners) != 1:
            raise SystemExit(f"{path}: a table of Java methods beside {len(owners)} class constants; "
                             "the check cannot tell whose methods they are")
        for m in entries:
            named.append((owners[0], m.group(1), "method", f"{path}:{line_of(text, m.start())}"))
    object_classes = {m.group(1) for m in OBJECT_CLASS.finditer(text)}
    for m in LOOKUP.finditer(text):
        target = m.group(3).strip()
        member = m.group(4)
        kind = "method" if m.group(2) == "Method" else "field"
        where = f"{path}:{line_of(text, m.start())}"
        inline = re.search(r"FindClass\s*\(\s*" + CLASS_LITERAL, target)
        if inline:
            named.append((dotted(inline.group(1)), member, kind, where))
        elif target in found:
            named.append((found[target], member, kind, where))
        elif target in object_classes or "GetObjectClass" in target:
            continue  # a platform object's class
        else:
            raise SystemExit(f"{where}: {kind} \"{member}\" is looked up on '{target}', a class the check "
                             "cannot name; find it with FindClass(\"...\") in the same file")
    return named


def unmangle(symbol):
    """Java_a_b_C_m (JNI's short form) -> ("a.b.C", "m"); None for a name it cannot read."""
    body = symbol[len("Java_"):]
    if "__" in body:
        body = body.split("__", 1)[0]  # the long form's argument signature
    parts, current, i = [], "", 0
    while i < len(body):
        c = body[i]
        if c == "_":
            nxt = body[i + 1] if i + 1 < len(body) else ""
            if nxt == "1":
                current += "_"
                i += 2
                continue
            if nxt == "0":
                current += chr(int(body[i + 2:i + 6], 16))
                i += 6
                continue
            parts.append(current)
            current = ""
        else:
            current += c
        i += 1
    parts.append(current)
    if len(parts) < 2 or not all(parts):
        return None
    return ".".join(parts[:-1]), parts[-1]


def exported_natives(library, readelf):
    out = subprocess.run([readelf, "--dyn-syms", "--wide", library], check=True, capture_output=True,
                         text=True).stdout
    natives = []
    for line in out.splitlines():
        fields = line.split()
        if len(fields) < 8 or fields[6] == "UND" or not fields[7].startswith("Java_"):
            continue
        symbol = fields[7].split("@")[0]
        read = unmangle(symbol)
        if not read:
            raise SystemExit(f"{library}: cannot read the native method of {symbol}")
        natives.append((read[0], read[1], "native", symbol))
    return natives


def parse_rules(text):
    """class -> {"names": set, "methods": bool, "natives": bool, "fields": bool} of each -keep block."""
    text = re.sub(r"#.*", "", text)
    kept = {}
    for m in re.finditer(r"-keep(?:,\w+)*\s+(?:(?:public|final|abstract)\s+)*(?:class|interface)\s+([\w.$]+)"
                         r"\s*(?:\{([^}]*)\})?", text):
        rule = kept.setdefault(m.group(1), {"names": set(), "methods": False, "natives": False, "fields": False})
        for member in (m.group(2) or "").split(";"):
            member = member.strip()
            if not member:
                continue
            if member == "*":
                rule["methods"] = rule["fields"] = True
            elif member.endswith("<methods>"):
                if re.search(r"\bnative\b", member):
                    rule["natives"] = True
                else:
                    rule["methods"] = True
            elif member.endswith("<fields>"):
                rule["fields"] = True
            else:
                name = re.search(r"(\w+)\s*(?:\(|$)", member)
                if name:
                    rule["names"].add(name.group(1))
    return kept


def missing(named, kept):
    faults = []
    for cls, member, kind, where in named:
        if is_platform(cls):
            continue
        rule = kept.get(cls)
        if rule is None:
            faults.append(f"class {cls} ({where}) has no -keep rule")
            continue
        if member is None:
            continue
        if member in rule["names"]:
            continue
        if kind == "field" and rule["fields"]:
            continue
        if kind in ("method", "native") and rule["methods"]:
            continue
        if kind == "native" and rule["natives"]:
            continue
        faults.append(f"{kind} {cls}.{member} ({where}) is not kept")
    return sorted(set(faults))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rules", required=True)
    parser.add_argument("--library", required=True)
    parser.add_argument("--readelf", default="readelf")
    parser.add_argument("sources", nargs="+")
    args = parser.parse_args()
    with open(args.rules, encoding="utf-8") as f:
        kept = parse_rules(f.read())
    named = scan_sources(args.sources) + exported_natives(args.library, args.readelf)
    faults = missing(named, kept)
    if faults:
        print(f"{args.rules} misses what the library calls by name:")
        for fault in faults:
            print("  " + fault)
        return 1
    classes = {c for c, _, _, _ in named if not is_platform(c)}
    members = {(c, m) for c, m, _, _ in named if m and not is_platform(c)}
    print(f"{args.rules} keeps the {len(classes)} classes and {len(members)} members the library calls by name")
    return 0


if __name__ == "__main__":
    sys.exit(main())
