#!/usr/bin/env python3
"""Regenerates date_finance_oracle.tsv from date_finance_cases.txt.

Each case is evaluated by LibreOffice (soffice --headless) and Gnumeric (ssconvert),
once per date system, from an .xlsx written here with the formulas and no cached values.
The columns `expected` and `note` of an existing oracle file are kept (matched by system
and formula); a new row gets the shared answer of both programs as its expected value,
or "?" when they disagree, to be settled by hand against the function's definition.
The tests read only the committed TSV; neither program is needed to run them.
"""
import csv, os, re, subprocess, sys, tempfile, zipfile
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
CASES = os.path.join(HERE, "date_finance_cases.txt")
ORACLE = os.path.join(HERE, "date_finance_oracle.tsv")
# Names an .xlsx file writes with the future-function prefix.
XLFN = ["ISOWEEKNUM", "PDURATION", "DAYS", "RRI"]

STYLES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts count="1"><numFmt numFmtId="164" formatCode="0.00000000000000E+00"/></numFmts><fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts><fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills><borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders><cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs><cellXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/><xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/></cellXfs></styleSheet>"""


def xlsx_formula(f):
    for name in XLFN:
        f = re.sub(r"(?<![A-Z._])" + re.escape(name) + r"\(", "_xlfn." + name + "(", f)
    return f


def write_xlsx(path, formulas, date1904):
    ct = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
          '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/>'
          '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
          '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
          '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>')
    rels = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>')
    wb = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
          'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><workbookPr%s/><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets>'
          '<calcPr fullCalcOnLoad="1"/></workbook>') % (' date1904="1"' if date1904 else '')
    wbrels = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
              '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>'
              '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>')
    rows = "".join('<row r="%d"><c r="A%d" s="1"><f>%s</f></c></row>' % (i + 1, i + 1, escape(xlsx_formula(f)))
                   for i, f in enumerate(formulas))
    sheet = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
             '<sheetData>%s</sheetData></worksheet>') % rows
    with zipfile.ZipFile(path, "w") as z:
        z.writestr("[Content_Types].xml", ct)
        z.writestr("_rels/.rels", rels)
        z.writestr("xl/workbook.xml", wb)
        z.writestr("xl/_rels/workbook.xml.rels", wbrels)
        z.writestr("xl/worksheets/sheet1.xml", sheet)
        z.writestr("xl/styles.xml", STYLES)


def normalise(cell):
    cell = cell.strip()
    if cell in ("Err:502", "Err:503"):
        return "#NUM!"
    if cell == "Err:504":
        return "#VALUE!"
    try:
        return repr(float(cell)) if cell else "<empty>"
    except ValueError:
        return cell


def read_column(csv_path, n):
    with open(csv_path, newline="", encoding="utf-8", errors="replace") as fh:
        rows = [r[0] if r else "" for r in csv.reader(fh)]
    rows += [""] * (n - len(rows))
    return [normalise(c) for c in rows[:n]]


def run_libreoffice(xlsx, outdir):
    subprocess.run(["soffice", "--headless", "--convert-to",
                    "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false", "--outdir", outdir, xlsx],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
    return os.path.join(outdir, os.path.splitext(os.path.basename(xlsx))[0] + ".csv")


def run_gnumeric(xlsx, outdir):
    out = os.path.join(outdir, os.path.basename(xlsx) + ".gnumeric.csv")
    subprocess.run(["ssconvert", "-T", "Gnumeric_stf:stf_assistant", "-O", "format=raw", xlsx, out],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
    return out


def agree(a, b):
    try:
        x, y = float(a), float(b)
        return x == y or abs(x - y) <= 1e-9 * max(abs(x), abs(y))
    except ValueError:
        return a == b


def main():
    cases = []
    with open(CASES, encoding="utf-8") as fh:
        for line in fh:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            system, formula = line.split("\t", 1)
            cases.append((system, formula))
    kept = {}
    if os.path.exists(ORACLE):
        with open(ORACLE, newline="", encoding="utf-8") as fh:
            for r in csv.DictReader(fh, delimiter="\t"):
                kept[(r["system"], r["formula"])] = (r["expected"], r["note"])
    results = {}
    with tempfile.TemporaryDirectory() as tmp:
        for system in ("1900", "1904"):
            formulas = [f for s, f in cases if s == system]
            xlsx = os.path.join(tmp, "cases%s.xlsx" % system)
            write_xlsx(xlsx, formulas, system == "1904")
            lo = read_column(run_libreoffice(xlsx, tmp), len(formulas))
            gn = read_column(run_gnumeric(xlsx, tmp), len(formulas))
            for f, a, b in zip(formulas, lo, gn):
                results[(system, f)] = (a, b)
    counts = {}
    with open(ORACLE, "w", newline="", encoding="utf-8") as fh:
        w = csv.writer(fh, delimiter="\t", lineterminator="\n", quoting=csv.QUOTE_NONE, quotechar=None, escapechar=None)
        w.writerow(["id", "system", "formula", "expected", "libreoffice", "gnumeric", "note"])
        for system, formula in cases:
            name = formula.split("(", 1)[0]
            counts[name] = counts.get(name, 0) + 1
            lo, gn = results[(system, formula)]
            expected, note = kept.get((system, formula), (lo if agree(lo, gn) else "?", ""))
            w.writerow(["%s-%d" % (name, counts[name]), system, formula, expected, lo, gn, note])


if __name__ == "__main__":
    sys.exit(main())
