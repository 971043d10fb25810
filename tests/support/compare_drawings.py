#!/usr/bin/python3
"""Compares original drawings with their rebuilt copies as an outside DXF reader sees them.

Usage: compare_drawings.py JOBS_FILE MUST_COMPARE

Each line of JOBS_FILE is tab-separated: the original drawing, the drawing rebuilt from the
untranslated pair, and optionally the drawing rebuilt from a translated pair followed by the
prefixes the translation put in front of segments. For each job the rebuilt drawing must have the
same entity counts, layer names, text values, linetype descriptions, text styles with their font
files, and block names as the original; the translated one the same entity counts and layer
names, and text values that give the original ones once the prefixes are taken out. "\\U+"
escapes are decoded on both sides, with digits in either case.

Prints one line per job that differs ("FAIL <original>: <what>"), one per original that ezdxf
cannot read ("SKIP ..."), then how many drawings it compared. Exits 1 when any job differed or
fewer than MUST_COMPARE drawings were compared: an ezdxf that reads nothing must not pass.
"""

import collections
import multiprocessing
import re
import sys

import ezdxf
from ezdxf import const, recover
from ezdxf.lldxf import encoding as ezdxf_encoding
from ezdxf.tools.codepage import toencoding

ESCAPE = re.compile(r"\\U\+([0-9A-Fa-f]{4})")


def _decode_part(part):
    # ezdxf 0.18 takes every piece between two escapes that starts with "\U+" for an escape, and
    # fails on "\U+00A0\U+00a1 x"; only whole escapes are decoded here.
    if ezdxf_encoding.BACKSLASH_UNICODE.fullmatch(part):
        return chr(int(part[3:], 16))
    return part


def _detect_encoding(tags):
    # ezdxf 0.18 reads drawings of AC1021 and later without "$DWGCODEPAGE" as cp1252; they are
    # UTF-8 whatever that variable says.
    encoding = None
    dxfversion = None
    next_tag = None
    for code, value in tags:
        if code == 9:
            next_tag = value
        elif code == 3 and next_tag == b"$DWGCODEPAGE":
            encoding = toencoding(value.decode(const.DEFAULT_ENCODING))
            next_tag = None
        elif code == 1 and next_tag == b"$ACADVER":
            dxfversion = value.decode(const.DEFAULT_ENCODING)
            next_tag = None
        if dxfversion and (encoding or dxfversion >= const.DXF2007):
            break
    if dxfversion and dxfversion >= const.DXF2007:
        return "utf8"
    return encoding or const.DEFAULT_ENCODING


# Both are private to ezdxf; when a new version drops them the patch would do nothing unseen.
for module, name in ((ezdxf_encoding, "_decode"), (recover, "detect_encoding")):
    if not callable(getattr(module, name, None)):
        sys.exit(f"ezdxf {ezdxf.__version__} has no {module.__name__}.{name} to patch")
ezdxf_encoding._decode = _decode_part
recover.detect_encoding = _detect_encoding


C1_CONTROL = re.compile("[\x80-\x9f]")


def plain_text(text, encoding):
    """The text with every escape decoded and surrogate pairs joined. In drawings up to AC1018 a
    C1 control character (from an escape such as "\\U+0089") becomes the character of its byte,
    as re-construction writes it; encoding is then the drawing's code page."""
    if text is None:
        return None
    text = ESCAPE.sub(lambda m: chr(int(m.group(1), 16)), text)
    text = text.encode("utf-16-le", "surrogatepass").decode("utf-16-le", "surrogatepass")
    if encoding:
        text = C1_CONTROL.sub(lambda m: bytes([ord(m.group(0))]).decode(encoding, "surrogateescape"), text)
    return text

# Entities whose texts are compared, and how their text is read.
TEXT_READERS = {
    "TEXT": lambda e: e.dxf.get("text"),
    "ATTRIB": lambda e: e.dxf.get("text"),
    "ATTDEF": lambda e: e.dxf.get("text"),
    "MTEXT": lambda e: e.text,
    "DIMENSION": lambda e: e.dxf.get("text"),
    "ARC_DIMENSION": lambda e: e.dxf.get("text"),
    "MULTILEADER": lambda e: e.context.mtext.default_content if e.context.mtext else None,
}


def tables(doc, ansi):
    """The table entries a text of "All Other Objects" may stand in: linetype descriptions, text
    styles with their font files, and block names."""
    linetypes = sorted(
        (lt.dxf.name, plain_text(lt.dxf.get("description"), ansi)) for lt in doc.linetypes
    )
    styles = sorted(
        (
            style.dxf.name,
            plain_text(style.dxf.get("font"), ansi),
            plain_text(style.dxf.get("bigfont"), ansi),
        )
        for style in doc.styles
    )
    blocks = sorted(plain_text(block.name, ansi) for block in doc.blocks)
    return {"linetypes": linetypes, "styles": styles, "blocks": blocks}


def summary(path):
    doc, _ = recover.readfile(path)
    counts = collections.Counter(e.dxftype() for e in doc.entitydb.values())
    layers = sorted(layer.dxf.name for layer in doc.layers)
    ansi = doc.encoding if doc.dxfversion <= const.DXF2004 else None
    texts = {}
    for entity in doc.entitydb.values():
        reader = TEXT_READERS.get(entity.dxftype())
        if reader is None:
            continue
        try:
            text = reader(entity)
        except AttributeError:
            continue
        texts[entity.dxf.handle] = plain_text(text, ansi)
    return counts, layers, texts, tables(doc, ansi)


def first_difference(a, b):
    keys = sorted(set(a) | set(b), key=str)
    for key in keys:
        if a.get(key) != b.get(key):
            return f"{key}: {a.get(key)!r} != {b.get(key)!r}"
    return None


def compare(job):
    original_path, rebuilt_path = job[0], job[1]
    problems = []
    try:
        counts, layers, texts, table_entries = summary(original_path)
    except Exception as error:
        return original_path, [], f"ezdxf cannot read the original: {type(error).__name__}: {error}"
    try:
        r_counts, r_layers, r_texts, r_table_entries = summary(rebuilt_path)
        if counts != r_counts:
            problems.append(f"entity counts differ: {first_difference(counts, r_counts)}")
        if layers != r_layers:
            problems.append(f"layer names differ: {sorted(set(layers) ^ set(r_layers))[:5]}")
        if texts != r_texts:
            problems.append(f"texts differ: {first_difference(texts, r_texts)}")
        for table, entries in table_entries.items():
            if entries != r_table_entries[table]:
                changed = sorted(set(entries) ^ set(r_table_entries[table]), key=str)[:4]
                problems.append(f"{table} differ: {changed}")
        if len(job) > 2:
            translated_path, prefixes = job[2], job[3:]
            t_counts, t_layers, t_texts, _ = summary(translated_path)
            if counts != t_counts:
                problems.append(f"translated: entity counts differ")
            if layers != t_layers:
                problems.append(f"translated: layer names differ")
            stripped = {}
            for handle, text in t_texts.items():
                if text is not None:
                    for prefix in prefixes:
                        text = text.replace(prefix, "")
                stripped[handle] = text
            if stripped != texts:
                problems.append(f"translated: texts differ: {first_difference(texts, stripped)}")
    except Exception as error:  # a reader failure is a difference too
        problems.append(f"{type(error).__name__}: {error}")
    return original_path, problems, None


def main():
    with open(sys.argv[1], encoding="utf-8") as jobs_file:
        jobs = [line.rstrip("\n").split("\t") for line in jobs_file if line.strip()]
    must_compare = int(sys.argv[2])
    failed = False
    compared = 0
    with multiprocessing.Pool(2) as pool:
        for original_path, problems, skipped in pool.imap_unordered(compare, jobs):
            if skipped:
                print(f"SKIP {original_path}: {skipped}", flush=True)
            else:
                compared += 1
            for problem in problems:
                failed = True
                print(f"FAIL {original_path}: {problem}", flush=True)
    print(f"compared {compared} of {len(jobs)} drawings with ezdxf {ezdxf.__version__}")
    if compared < must_compare:
        print(f"FAIL: {must_compare} drawings had to be compared")
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
