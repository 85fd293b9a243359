#!/usr/bin/env python3
"""Regenerates the cross-check workbooks: formulas over cell data, calculated by LibreOffice.

Each workbook is written as a flat ODS document whose formulas are given in Excel's own
syntax (the "msoxl:" formula namespace), so that no formula needs translating by hand.
LibreOffice recalculates every formula while loading a document it did not write, and
`libreoffice --headless --convert-to xlsx` stores the results as the cached values of the
XLSX files committed beside this script. The engine's tests open those files, recalculate
every formula and compare the results with the cached ones; CI needs no LibreOffice.

Run from anywhere: python3 make_crosscheck.py
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape, quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))

# ---------------------------------------------------------------- cell values

class F:
    """A formula in Excel syntax (without "="), with an optional number-format style."""

    def __init__(self, text, style=None, array=None):
        self.text = text
        self.style = style
        self.array = array  # (rows, cols) of an array formula


class D:
    """A date (ISO text) shown with a date format."""

    def __init__(self, iso, style="date"):
        self.iso = iso
        self.style = style


class N:
    """A number with a number-format style."""

    def __init__(self, value, style):
        self.value = value
        self.style = style


# Functions newer than the file format's first edition carry the "_xlfn." prefix in
# Excel's formula syntax; without it LibreOffice does not know them.
NEWER_FUNCTIONS = """
AGGREGATE ARABIC BASE BETA.DIST BETA.INV BINOM.DIST BINOM.INV BITAND BITLSHIFT BITOR BITRSHIFT BITXOR
CEILING.MATH CEILING.PRECISE CHISQ.DIST CHISQ.DIST.RT CHISQ.INV CHISQ.INV.RT CHISQ.TEST COMBINA CONCAT
CONFIDENCE.NORM CONFIDENCE.T COVARIANCE.P COVARIANCE.S DAYS DECIMAL EXPON.DIST F.DIST F.DIST.RT F.INV
F.INV.RT F.TEST FLOOR.MATH FLOOR.PRECISE FORECAST.LINEAR GAMMA GAMMA.DIST GAMMA.INV GAMMALN.PRECISE GAUSS
HYPGEOM.DIST IFNA IFS ISFORMULA ISOWEEKNUM LOGNORM.DIST LOGNORM.INV MAXIFS MINIFS MODE.MULT MODE.SNGL
NEGBINOM.DIST NORM.DIST NORM.INV NORM.S.DIST NORM.S.INV NUMBERVALUE PDURATION
PERCENTILE.EXC PERCENTILE.INC PERCENTRANK.EXC PERCENTRANK.INC PERMUTATIONA PHI POISSON.DIST QUARTILE.EXC
QUARTILE.INC RANK.AVG RANK.EQ RRI SKEW.P STDEV.P STDEV.S SWITCH T.DIST T.DIST.2T T.DIST.RT T.INV T.INV.2T
T.TEST TEXTJOIN UNICHAR UNICODE VAR.P VAR.S WEIBULL.DIST XOR Z.TEST MUNIT FORMULATEXT SHEET SHEETS
MODE.MULT IMTAN ERF.PRECISE ERFC.PRECISE IMCOSH IMSINH IMSEC IMCSC IMCOT F.INV.RT
""".split()
NEWER_RE = re.compile(r"(?<![\w.])(%s)\(" % "|".join(re.escape(n) for n in
                                                 sorted(NEWER_FUNCTIONS, key=len, reverse=True)))


def excel_syntax(text):
    # TRUE and FALSE as functions: LibreOffice reads the bare words as the numbers 1 and 0
    # (array constants, which cannot hold calls, keep the words).
    parts = re.split(r"(\{[^}]*\})", text)
    text = "".join(p if p.startswith("{") else
                   re.sub(r"(?<![\w.\"])(TRUE|FALSE)(?![\w(\"])", r"\1()", p) for p in parts)
    return NEWER_RE.sub(r"_xlfn.\1(", text)


def cell_xml(v):
    if v is None:
        return "<table:table-cell/>"
    if isinstance(v, F):
        attrs = " table:formula=%s" % quoteattr("msoxl:=" + excel_syntax(v.text))
        if v.array:
            attrs += (' table:number-matrix-rows-spanned="%d" table:number-matrix-columns-spanned="%d"'
                      % v.array)
        if v.style:
            attrs += ' table:style-name="%s"' % v.style
        return "<table:table-cell%s/>" % attrs
    if isinstance(v, bool):
        return ('<table:table-cell office:value-type="boolean" office:boolean-value="%s"/>'
                % ("true" if v else "false"))
    if isinstance(v, (int, float)):
        return '<table:table-cell office:value-type="float" office:value="%r"/>' % v
    if isinstance(v, N):
        return ('<table:table-cell table:style-name="%s" office:value-type="float" office:value="%r"/>'
                % (v.style, v.value))
    if isinstance(v, D):
        return ('<table:table-cell table:style-name="%s" office:value-type="date" office:date-value="%s"/>'
                % (v.style, v.iso))
    if isinstance(v, str):
        return ('<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>'
                % escape(v))
    raise TypeError(v)


STYLES = """
 <office:styles>
  <number:date-style style:name="Ndate"><number:year number:style="long"/><number:text>-</number:text><number:month number:style="long"/><number:text>-</number:text><number:day number:style="long"/></number:date-style>
  <number:date-style style:name="Nlongdate"><number:day-of-week number:style="long"/><number:text>, </number:text><number:month number:style="long" number:textual="true"/><number:text> </number:text><number:day/><number:text>, </number:text><number:year number:style="long"/></number:date-style>
  <number:time-style style:name="Ntime"><number:hours number:style="long"/><number:text>:</number:text><number:minutes number:style="long"/><number:text>:</number:text><number:seconds number:style="long"/></number:time-style>
  <number:percentage-style style:name="Npct"><number:number number:decimal-places="1" number:min-decimal-places="1" number:min-integer-digits="1"/><number:text>%</number:text></number:percentage-style>
  <number:number-style style:name="Nfixed"><number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/></number:number-style>
  <number:number-style style:name="Nint"><number:number number:decimal-places="0" number:min-decimal-places="0" number:min-integer-digits="1"/></number:number-style>
  <number:number-style style:name="Nsci"><number:scientific-number number:decimal-places="3" number:min-decimal-places="3" number:min-integer-digits="1" number:min-exponent-digits="2"/></number:number-style>
  <number:number-style style:name="Nneg_P"><number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/></number:number-style>
  <number:number-style style:name="Nneg"><number:text>(</number:text><number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/><number:text>)</number:text><style:map style:condition="value()&gt;=0" style:apply-style-name="Nneg_P"/></number:number-style>
  <number:number-style style:name="Nfrac"><number:fraction number:min-integer-digits="1" number:min-numerator-digits="1" number:min-denominator-digits="1" number:max-denominator-value="9"/></number:number-style>
 </office:styles>
 <office:automatic-styles>
  <style:style style:name="date" style:family="table-cell" style:data-style-name="Ndate"/>
  <style:style style:name="longdate" style:family="table-cell" style:data-style-name="Nlongdate"/>
  <style:style style:name="time" style:family="table-cell" style:data-style-name="Ntime"/>
  <style:style style:name="pct" style:family="table-cell" style:data-style-name="Npct"/>
  <style:style style:name="fixed" style:family="table-cell" style:data-style-name="Nfixed"/>
  <style:style style:name="int" style:family="table-cell" style:data-style-name="Nint"/>
  <style:style style:name="sci" style:family="table-cell" style:data-style-name="Nsci"/>
  <style:style style:name="neg" style:family="table-cell" style:data-style-name="Nneg"/>
  <style:style style:name="frac" style:family="table-cell" style:data-style-name="Nfrac"/>
 </office:automatic-styles>
"""


class Sheet:
    def __init__(self, name, rows=None):
        self.name = name
        self.rows = rows or []
        self.local_names = []  # (name, range in ODF syntax)


def formula_sheet(name, formulas):
    """One formula a row: its text in column A, the formula in column B."""
    rows = []
    for f in formulas:
        if isinstance(f, str):
            f = F(f)
        top = len(rows) + 1
        rows.append([f.text, f])
        if f.array:
            # The rows an array formula fills stay free. Each element is mirrored by a
            # plain formula from column H on, whose cached value the tests compare.
            rows.extend([[None] for _ in range(f.array[0] - 1)])
            for i in range(f.array[0]):
                row = rows[top - 1 + i]
                row.extend([None] * (7 - len(row)))
                for j in range(f.array[1]):
                    row.append(F("%s%d" % (chr(ord("B") + j), top + i)))
    return Sheet(name, rows)


def document(sheets, names, null_date=None):
    out = ["""<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 xmlns:msoxl="http://schemas.microsoft.com/office/excel/formula"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">""", STYLES,
           " <office:body><office:spreadsheet>",
           # Criteria as a spreadsheet user expects them: wildcards, no regular expressions,
           # texts compared without case, whole cells matched.
           '  <table:calculation-settings table:case-sensitive="false" table:use-regular-expressions="false"'
           ' table:use-wildcards="true" table:search-criteria-must-apply-to-whole-cell="true"'
           ' table:automatic-find-labels="false"%s' % (
               '/>' if not null_date else
               '><table:null-date table:date-value="%s"/></table:calculation-settings>' % null_date)]
    for sh in sheets:
        out.append('  <table:table table:name=%s>' % quoteattr(sh.name))
        out.append('   <table:table-column table:number-columns-repeated="12"/>')
        for row in sh.rows:
            out.append("   <table:table-row>" + "".join(cell_xml(v) for v in row) + "</table:table-row>")
        if sh.local_names:
            out.append("   <table:named-expressions>")
            for n, addr in sh.local_names:
                out.append('    <table:named-range table:name="%s" table:base-cell-address="$%s.$A$1" '
                           'table:cell-range-address="%s"/>' % (n, sh.name, addr))
            out.append("   </table:named-expressions>")
        out.append("  </table:table>")
    if names:
        out.append("  <table:named-expressions>")
        for n, kind, text in names:
            if kind == "range":
                out.append('   <table:named-range table:name="%s" table:base-cell-address="$%s.$A$1" '
                           'table:cell-range-address="%s"/>' % (n, sheets[0].name, text))
            else:
                out.append('   <table:named-expression table:name="%s" table:base-cell-address="$%s.$A$1" '
                           'table:expression=%s/>' % (n, sheets[0].name, quoteattr("of:=" + text)))
        out.append("  </table:named-expressions>")
    out.append(" </office:spreadsheet></office:body></office:document>\n")
    return "\n".join(out)


# ---------------------------------------------------------------- workbooks

def refs_workbook():
    data = Sheet("Data", [
        ["Item", "Qty", "Price", "Date", "Region", "Flag", "Note", "Score"],
        ["Apples", 10, 1.25, D("2024-01-15"), "North", True, "x", 88],
        ["Pears", 5, 2.5, D("2024-02-29"), "South", False, "7", 92.5],
        ["Plums", None, 3, D("2023-12-31"), "North", True, None, 75],
        ["Kiwis", 7, "n/a", D("2024-03-01"), "East", None, F("1/0"), 60],
        ["Grapes", 12, 0.75, D("2024-01-01"), "South", True, F("NA()"), None],
        ["Lemons", -3, 4, D("2024-06-30"), "West", False, "  ", 100],
        ["Limes", 0, 2, D("2024-12-25"), "north", True, True, 55.5],
        ["Figs", 8, 0.001, D("1900-03-01"), "East", False, 3.5, -1],
    ])
    other = Sheet("Other", [[5, "five", True], [6], [F("Data!B2*2")]])
    calc = formula_sheet("Calc", [
        # references and operators over cells of every kind
        "Data!B2+Data!C2", "Data!B4", "Data!B4&\"\"", "Data!B4=0", "Data!B4=\"\"", "Data!B4<1",
        "Data!B4<\"a\"", "Data!A2&\" x \"&Data!B2", "Data!C5*2", "Data!G5+1", "Data!G3+1",
        "Data!F2+1", "-Data!F3", "Data!F2&\"\"", "Data!D2+1", "Data!D3-Data!D4", "Data!H3/Data!B8",
        "Data!B2^2", "-Data!B2^2", "2^-1", "Data!H3%", "Data!G2&Data!G8", "Data!G8*2",
        "\"a\"<\"B\"", "1<\"a\"", "TRUE>\"z\"", "\"abc\"=\"ABC\"", "FALSE<TRUE", "\"10\"<\"9\"",
        "Other!A1*Other!A2", "Other!A3", "Other!B1&Data!A3", "'Data'!B3",
        # ranges, whole columns and rows, names
        "SUM(Data!B2:B9)", "SUM(Data!B:B)", "SUM(Data!B2:C9)", "SUM(Data!F2:F9)",
        "SUM(Data!F2,Data!F3,TRUE)", "SUM(Data!G2:G9)", "SUM(\"3\",4)", "SUM(Data!2:2)",
        "COUNT(Data!A1:H9)", "COUNTA(Data!A1:H9)", "COUNTBLANK(Data!A1:H9)", "COUNT(Data!F2:F9,TRUE,\"1\")",
        "COUNTA(Data!A:A)", "AVERAGE(Data!B2:B9)", "AVERAGEA(Data!F2:F9)", "AVERAGE(Data!H2:H9)",
        "AVERAGEA(Data!C2:C9)", "MAX(Data!D2:D9)", "MIN(Data!B:B)", "MAXA(Data!F2:F9)",
        "MINA(Data!C2:C9)", "PRODUCT(Data!C2:C4)", "SUMSQ(Data!B2:B5)", "SUM(Data!H:H)",
        "MAX(Data!D:D)", "SUM(Data!B2:D5 Data!C3:C9)", "SUM((Data!B2,Data!C2))", "SUM(Data!B2:B3,Data!H2:H3)",
        "SUM(Data!B2:INDEX(Data!B2:B9,4))", "SUM(Data:Other!A1)", "ROWS(Data!A1:H9)",
        "COLUMNS(Data!A1:H1)", "ROWS(Data!A:A)", "COLUMNS(Data!1:1)",
        "SUM(Qty)", "AVERAGE(Price)", "Rate*100", "SUMPRODUCT(Qty,Price)", "INDEX(Qty,3)",
        "ROWS(Qty)", "Local*2", "SUM(Qty)*Rate", "COUNTIF(Regions,\"north\")",
        # conditional aggregates
        "SUMIF(Data!E2:E9,\"North\",Data!B2:B9)", "SUMIF(Data!B2:B9,\">5\")",
        "SUMIF(Data!B2:B9,\">=0\",Data!H2:H9)", "SUMIF(Data!E2:E9,\"*h\",Data!H2:H9)",
        "SUMIF(Data!E:E,\"East\",Data!B:B)", "SUMIF(Data!E2:E9,\"<>North\",Data!B2:B9)",
        "COUNTIF(Data!E2:E9,\"n*\")", "COUNTIF(Data!E2:E9,\"?ast\")", "COUNTIF(Data!B2:B9,\"<>5\")",
        "COUNTIF(Data!G2:G9,\"7\")", "COUNTIF(Data!G2:G9,7)", "COUNTIF(Data!F2:F9,TRUE)",
        "COUNTIF(Data!F2:F9,\"TRUE\")", "COUNTIF(Data!B2:B9,\"\")", "COUNTIF(Data!B2:B9,\"<>\")",
        "COUNTIF(Data!A2:A9,\"<M\")", "COUNTIF(Data!G2:G9,\"#DIV/0!\")", "COUNTIF(Data!H2:H9,\">=\"&Data!H2)",
        "COUNTIF(Data!D2:D9,\">\"&DATE(2024,1,31))", "COUNTIF(Data!C2:C9,\"n/a\")", "COUNTIF(Data!A:A,\"*e*\")",
        "COUNTIF(Data!C2:C9,\">1\")", "COUNTIF(Data!C2:C9,\"=3\")", "COUNTIF(Data!G2:G9,\"  \")",
        "COUNTIFS(Data!E2:E9,\"South\",Data!F2:F9,TRUE)", "COUNTIFS(Data!B2:B9,\">0\",Data!H2:H9,\"<90\")",
        "SUMIFS(Data!B2:B9,Data!E2:E9,\"<>East\",Data!D2:D9,\">=\"&DATE(2024,1,1))",
        "SUMIFS(Data!H2:H9,Data!A2:A9,\"?i*\")", "AVERAGEIF(Data!E2:E9,\"East\",Data!H2:H9)",
        "AVERAGEIF(Data!B2:B9,\">0\")", "AVERAGEIFS(Data!H2:H9,Data!B2:B9,\">=5\",Data!F2:F9,TRUE)",
        "AVERAGEIF(Data!E2:E9,\"Nowhere\",Data!H2:H9)", "MAXIFS(Data!H2:H9,Data!E2:E9,\"North\")",
        "MINIFS(Data!B2:B9,Data!E2:E9,\"South\")", "MAXIFS(Data!H2:H9,Data!E2:E9,\"None\")",
        "SUMPRODUCT((Data!E2:E9=\"North\")*Data!B2:B9)", "SUMPRODUCT(--(Data!B2:B9>5))",
        "SUMPRODUCT(Data!B2:B9,Data!H2:H9)", "SUMPRODUCT((Data!F2:F9=TRUE)*1)",
        "SUBTOTAL(9,Data!B2:B9)", "SUBTOTAL(2,Data!A1:H9)", "SUBTOTAL(1,Data!H2:H9)",
        "AGGREGATE(9,6,Data!G2:G9)", "AGGREGATE(4,6,Data!G2:G9)", "AGGREGATE(14,6,Data!H2:H9,2)",
        # errors and tests of kinds
        "IFERROR(Data!G5,\"err\")", "IFERROR(Data!G2,\"err\")", "ISERROR(Data!G6)", "ISNA(Data!G6)",
        "ISERR(Data!G6)", "ERROR.TYPE(Data!G5)", "ERROR.TYPE(Data!G6)", "IFNA(Data!G6,0)",
        "ISBLANK(Data!B4)", "ISBLANK(Data!G7)", "ISTEXT(Data!C5)", "ISNUMBER(Data!G3)", "ISLOGICAL(Data!F2)",
        "ISNONTEXT(Data!B4)", "ISEVEN(Data!B2)", "ISODD(Data!B7)", "ISREF(Data!A1)", "ISFORMULA(Data!G5)",
        "1/0", "NA()", "SQRT(-1)", "\"a\"+1", "INDEX(Qty,20)", "VLOOKUP(\"zz\",Data!A2:H9,2,FALSE)",
        "Data!G5+Data!G6", "Data!G6+Data!G5", "SUM(Data!G6,Data!G5)", "IF(Data!F3,1/0,\"no\")",
        "IF(Data!F2,\"yes\")", "IF(Data!F3,\"yes\")", "IF(Data!B4,\"t\",\"f\")", "IF(Data!G3,\"t\",\"f\")",
        "IF(\"TRUE\",1,2)", "AND(Data!F2:F9)", "OR(Data!F3,Data!B4)", "AND(TRUE,Data!G2)", "XOR(TRUE,Data!F2:F4)",
        "NOT(Data!B8)", "AND(Data!B4)", "N(Data!A2)", "N(Data!F2)", "N(Data!D2)", "T(Data!B2)", "T(Data!A2)",
        "TYPE(Data!A2)", "TYPE(Data!B2)", "TYPE(Data!F2)", "TYPE(Data!G5)", "TYPE(Data!B4)",
        "CHOOSE(Data!B3,\"a\",\"b\",\"c\",\"d\",\"e\")", "CHOOSE(0,1,2)",
        "SWITCH(Data!E2,\"North\",1,\"South\",2,0)", "IFS(Data!B2>20,\"big\",Data!B2>5,\"mid\",TRUE,\"small\")",
    ])
    names = [("Qty", "range", "$Data.$B$2:.$B$9"), ("Price", "range", "$Data.$C$2:.$C$9"),
             ("Regions", "range", "$Data.$E$2:.$E$9"), ("Rate", "expr", "0.05")]
    calc.local_names.append(("Local", "$Data.$H$3"))
    return [data, calc, other], names


def text_dates_lookup_workbook():
    lookup = Sheet("Lookup", [
        ["Code", "Name", "Price", "Stock", None, "Min", "Grade", None, "Desc"],
        ["A100", "Widget", 2.5, 10, None, 0, "F", None, 90],
        ["B200", "Gadget", 10, 0, None, 50, "D", None, 80],
        ["C300", "Doohickey", 7.25, 5, None, 65, "C", None, 65],
        ["D400", "Gizmo", 15, None, None, 80, "B", None, 50],
        ["E500", "Thing", 0.5, 100, None, 90, "A", None, 0],
        [],
        ["Holidays", D("2024-01-01"), D("2024-03-29"), D("2024-12-25")],
        ["  Mixed  case   text ", "ÄÖÜ straße", "a,b,,c", "tab\there", 12345.678, -0.5, "1,234.5", "12%"],
        [D("2024-02-29"), D("2023-01-31"), D("2024-12-31"), N(0.75, "time"), N(45352.5, "time"), "2024-03-01",
         "12:30", "x"],
    ])
    calc = formula_sheet("Calc", [
        # lookups
        "VLOOKUP(\"C300\",Lookup!A2:D6,2,FALSE)", "VLOOKUP(\"c300\",Lookup!A2:D6,3,0)",
        "VLOOKUP(\"Z\",Lookup!A2:D6,2,FALSE)", "VLOOKUP(72,Lookup!F2:G6,2)", "VLOOKUP(72,Lookup!F2:G6,2,TRUE)",
        "VLOOKUP(-1,Lookup!F2:G6,2)", "VLOOKUP(100,Lookup!F2:G6,2)", "VLOOKUP(\"D400\",Lookup!A:D,4,FALSE)",
        "VLOOKUP(\"?3*\",Lookup!A2:D6,2,FALSE)", "VLOOKUP(\"C300\",Lookup!A2:D6,5,FALSE)",
        "HLOOKUP(\"Price\",Lookup!A1:D6,3,FALSE)", "HLOOKUP(\"Grade\",Lookup!F1:G6,4,FALSE)",
        "MATCH(\"Gizmo\",Lookup!B:B,0)", "MATCH(70,Lookup!F2:F6,1)", "MATCH(70,Lookup!I2:I6,-1)",
        "MATCH(\"G*\",Lookup!B2:B6,0)", "MATCH(\"gizmo\",Lookup!B2:B6,0)", "MATCH(1000,Lookup!F2:F6)",
        "MATCH(-5,Lookup!F2:F6)", "INDEX(Lookup!A2:D6,3,2)", "SUM(INDEX(Lookup!A2:D6,0,3))",
        "SUM(INDEX(Lookup!A2:D6,2,0))", "INDEX(Lookup!A2:D6,6,1)", "INDEX(Lookup!C2:C6,2)",
        "INDEX(Lookup!A1:I1,,2)", "LOOKUP(72,Lookup!F2:F6,Lookup!G2:G6)", "LOOKUP(\"C999\",Lookup!A2:A6,Lookup!B2:B6)",
        "LOOKUP(2,{1,2,3},{\"a\",\"b\",\"c\"})", "OFFSET(Lookup!A1,2,1)", "SUM(OFFSET(Lookup!A1,1,2,3,1))",
        "ROWS(OFFSET(Lookup!A1,0,0,4,2))", "INDIRECT(\"Lookup!B3\")", "INDIRECT(\"Lookup!C\"&2)",
        "INDIRECT(\"Lookup!R2C3\",FALSE)", "SUM(INDIRECT(\"Lookup!C2:C6\"))", "INDIRECT(\"nowhere!A1\")",
        "ADDRESS(2,3)", "ADDRESS(2,3,4)", "ADDRESS(2,3,2,FALSE)", "ADDRESS(1,1,1,TRUE,\"Sheet 2\")",
        "ADDRESS(5,28,3)", "ROW(Lookup!C5)", "COLUMN(Lookup!D1)", "ROW()", "COLUMN()", "ROWS(Lookup!A2:D6)",
        "COUNTA(Lookup!A1:I6)", "INDEX(Lookup!A2:D6,MATCH(\"Thing\",Lookup!B2:B6,0),4)",
        # text
        "LEN(Lookup!A9)", "LEN(Lookup!B9)", "LEFT(Lookup!B9,3)", "RIGHT(Lookup!A2,2)", "MID(Lookup!B3,2,3)",
        "MID(Lookup!B3,10,3)", "LEFT(Lookup!E9,4)", "RIGHT(Lookup!A2)", "FIND(\"g\",Lookup!B3)",
        "FIND(\"G\",Lookup!B3)", "FIND(\"z\",Lookup!B3)", "SEARCH(\"G\",Lookup!B3,2)", "SEARCH(\"d?e\",Lookup!B4)",
        "SEARCH(\"~*\",\"a*b\")", "SUBSTITUTE(Lookup!C9,\",\",\";\")", "SUBSTITUTE(Lookup!C9,\",\",\";\",2)",
        "REPLACE(Lookup!A2,2,2,\"xyz\")", "UPPER(Lookup!B9)", "LOWER(Lookup!A9)", "PROPER(\"hello wORLD o'neil\")",
        "TRIM(Lookup!A9)", "CLEAN(Lookup!D9)", "CONCATENATE(Lookup!A2,\"-\",Lookup!C2)",
        "CONCAT(Lookup!A2:B3)", "TEXTJOIN(\", \",TRUE,Lookup!A5:D5)", "TEXTJOIN(\"/\",FALSE,Lookup!A5:D5)",
        "REPT(\"ab\",3)", "EXACT(\"abc\",\"ABC\")", "VALUE(Lookup!G9)", "VALUE(Lookup!H9)", "VALUE(\"-1.5e3\")",
        "VALUE(\"abc\")", "NUMBERVALUE(\"1.234,5\",\",\",\".\")", "TEXT(Lookup!A10,\"yyyy-mm-dd\")",
        "TEXT(Lookup!E9,\"#,##0.00\")", "TEXT(0.25,\"0%\")", "TEXT(Lookup!A10,\"dddd, mmmm d, yyyy\")",
        "TEXT(0.75,\"h:mm AM/PM\")", "TEXT(-1234.5,\"#,##0.00;(#,##0.00)\")", "TEXT(1/3,\"0.000\")",
        "TEXT(Lookup!D10,\"hh:mm:ss\")", "TEXT(1234.5,\"0.0E+00\")", "TEXT(0,\"0;-0;\"\"zero\"\"\")",
        "FIXED(1234.567,1)", "FIXED(1234.567,-2,TRUE)", "DOLLAR(1234.567,2)", "CHAR(65)", "CODE(\"A\")",
        "UNICHAR(8364)", "UNICODE(\"€\")", "1/3&\"\"", "0.1+0.2&\"\"", "Lookup!E9&\"\"", "1E+20&\"\"",
        "123456789012345678&\"\"", "1E-7&\"\"", "-0.5&\"|\"&TRUE", "Lookup!F9*2&\"\"", "LEN(12345.678)",
        "T(\"x\")&N(\"5\")", "LEFT(\"abc\",0)", "MID(\"abc\",0,1)", "REPT(\"x\",-1)",
        "TEXT(Lookup!E9,\"General\")", "TEXT(TRUE,\"0\")",
        # dates and times
        "DATE(2024,2,29)", "DATE(2023,14,1)", "DATE(2024,1,0)", "DATE(99,1,1)", "DATE(1900,1,1)",
        "DATE(1900,3,1)-DATE(1900,2,28)", "DAY(Lookup!A10)", "MONTH(Lookup!B10)", "YEAR(Lookup!C10)",
        "WEEKDAY(Lookup!A10)", "WEEKDAY(Lookup!A10,2)", "WEEKDAY(Lookup!A10,3)", "WEEKNUM(Lookup!C10)",
        "WEEKNUM(Lookup!C10,2)", "ISOWEEKNUM(Lookup!C10)", "EDATE(Lookup!B10,1)", "EDATE(Lookup!A10,-12)",
        "EOMONTH(Lookup!B10,1)", "EOMONTH(Lookup!A10,0)", "DATEDIF(Lookup!B10,Lookup!A10,\"m\")",
        "DATEDIF(Lookup!B10,Lookup!A10,\"d\")", "DATEDIF(Lookup!B10,Lookup!C10,\"y\")",
        "DATEDIF(Lookup!B10,Lookup!A10,\"md\")", "DATEDIF(Lookup!B10,Lookup!A10,\"ym\")",
        "DATEDIF(Lookup!B10,Lookup!A10,\"yd\")", "DATEDIF(Lookup!A10,Lookup!B10,\"d\")",
        "DAYS(Lookup!C10,Lookup!A10)", "DAYS360(Lookup!B10,Lookup!A10)", "DAYS360(Lookup!B10,Lookup!A10,TRUE)",
        "NETWORKDAYS(Lookup!B10,Lookup!A10)", "NETWORKDAYS(DATE(2024,1,1),DATE(2024,4,1),Lookup!B8:D8)",
        "WORKDAY(Lookup!A10,10)", "WORKDAY(DATE(2024,3,27),3,Lookup!B8:D8)", "WORKDAY(Lookup!A10,-5)",
        "NETWORKDAYS.INTL(DATE(2024,1,1),DATE(2024,1,31),7)", "WORKDAY.INTL(DATE(2024,1,5),3,\"0000011\")",
        "YEARFRAC(Lookup!B10,Lookup!A10)", "YEARFRAC(Lookup!B10,Lookup!A10,1)", "YEARFRAC(Lookup!B10,Lookup!A10,2)",
        "YEARFRAC(Lookup!B10,Lookup!A10,3)", "YEARFRAC(Lookup!B10,Lookup!A10,4)", "DATEVALUE(Lookup!F10)",
        "TIMEVALUE(Lookup!G10)", "DATEVALUE(\"31-Dec-2023\")", "TIME(25,0,0)", "TIME(12,30,45)",
        "HOUR(Lookup!D10)", "MINUTE(Lookup!E10)", "SECOND(TIME(1,2,3))", "HOUR(Lookup!E10)",
        "Lookup!C10-Lookup!A10", "Lookup!A10+Lookup!D10", "INT(Lookup!E10)", "DATEVALUE(\"x\")",
        "DAY(\"2024-03-05\")", "MONTH(0)", "YEAR(-1)", "EDATE(DATE(2024,3,31),-1)",
    ])
    return [lookup, calc], []


def stats_finance_workbook():
    data = Sheet("Data", [
        ["x", "y", "sample", "cash", "when", "mixed"],
        [1, 2.1, 4, -10000, D("2024-01-01"), 1],
        [2, 3.9, 8, 2500, D("2024-04-15"), "two"],
        [3, 6.2, 15, 3000, D("2024-09-30"), True],
        [4, 7.8, 16, 4200, D("2025-02-01"), None],
        [5, 10.1, 23, 3100, D("2025-08-15"), 5],
        [6, 12.3, 42, None, None, 6],
        [7, 13.8, 8, None, None, False],
        [8, 16.2, 16, None, None, "8"],
    ])
    calc = formula_sheet("Calc", [
        # statistics
        "AVERAGE(Data!C2:C9)", "MEDIAN(Data!C2:C9)", "MODE.SNGL(Data!C2:C9)", "MODE(Data!C2:C9)",
        "STDEV.S(Data!C2:C9)", "STDEV.P(Data!C2:C9)", "STDEV(Data!F2:F9)", "STDEVA(Data!F2:F9)",
        "VAR.S(Data!C2:C9)", "VAR.P(Data!C2:C9)", "VARA(Data!F2:F9)", "VARPA(Data!F2:F9)",
        "AVEDEV(Data!C2:C9)", "DEVSQ(Data!C2:C9)", "GEOMEAN(Data!C2:C9)", "HARMEAN(Data!C2:C9)",
        "KURT(Data!C2:C9)", "SKEW(Data!C2:C9)", "SKEW.P(Data!C2:C9)", "PERCENTILE.INC(Data!C2:C9,0.3)",
        "PERCENTILE.EXC(Data!C2:C9,0.3)", "PERCENTILE(Data!C2:C9,1)", "QUARTILE.INC(Data!C2:C9,1)",
        "QUARTILE.EXC(Data!C2:C9,3)", "PERCENTRANK.INC(Data!C2:C9,16)", "PERCENTRANK.EXC(Data!C2:C9,16)",
        "PERCENTRANK(Data!C2:C9,10)", "RANK.EQ(16,Data!C2:C9)", "RANK.AVG(16,Data!C2:C9)",
        "RANK(16,Data!C2:C9,1)", "LARGE(Data!C2:C9,2)", "SMALL(Data!C2:C9,3)", "LARGE(Data!C2:C9,9)",
        "CORREL(Data!A2:A9,Data!B2:B9)", "PEARSON(Data!A2:A9,Data!B2:B9)", "RSQ(Data!B2:B9,Data!A2:A9)",
        "SLOPE(Data!B2:B9,Data!A2:A9)", "INTERCEPT(Data!B2:B9,Data!A2:A9)", "STEYX(Data!B2:B9,Data!A2:A9)",
        "FORECAST(10,Data!B2:B9,Data!A2:A9)", "FORECAST.LINEAR(10,Data!B2:B9,Data!A2:A9)",
        "TREND(Data!B2:B9,Data!A2:A9,12)", "GROWTH(Data!C2:C9,Data!A2:A9,9)",
        "COVARIANCE.P(Data!A2:A9,Data!C2:C9)", "COVARIANCE.S(Data!A2:A9,Data!C2:C9)", "COVAR(Data!A2:A9,Data!C2:C9)",
        "TRIMMEAN(Data!C2:C9,0.25)", "STANDARDIZE(16,AVERAGE(Data!C2:C9),STDEV.S(Data!C2:C9))",
        "COUNT(Data!F2:F9)", "SUM(Data!F2:F9)", "AVERAGE(Data!F2:F9)", "MAX(Data!F2:F9)", "MEDIAN(Data!F2:F9)",
        "NORM.DIST(1.5,1,2,TRUE)", "NORM.DIST(1.5,1,2,FALSE)", "NORM.INV(0.9,10,2)", "NORM.S.DIST(1.96,TRUE)",
        "NORM.S.INV(0.975)", "NORMDIST(0,0,1,TRUE)", "T.DIST(1.5,10,TRUE)", "T.DIST.2T(2.1,8)", "T.DIST.RT(2.1,8)",
        "T.INV(0.95,10)", "T.INV.2T(0.05,10)", "TDIST(2.1,8,2)", "CHISQ.DIST(3,4,TRUE)", "CHISQ.DIST.RT(9.49,4)",
        "CHISQ.INV(0.5,3)", "CHISQ.INV.RT(0.05,4)", "BINOM.DIST(3,10,0.4,FALSE)", "BINOM.DIST(3,10,0.4,TRUE)",
        "BINOM.INV(10,0.4,0.5)", "POISSON.DIST(2,3,FALSE)", "POISSON.DIST(2,3,TRUE)", "EXPON.DIST(0.5,2,TRUE)",
        "GAMMA.DIST(2,3,1.5,TRUE)", "GAMMA.DIST(2,3,1.5,FALSE)", "GAMMA.INV(0.5,3,1.5)", "GAMMA(4.5)",
        "GAMMALN(10)", "GAMMALN.PRECISE(0.5)", "BETA.DIST(0.4,2,3,TRUE)", "BETA.DIST(0.4,2,3,FALSE)",
        "BETA.INV(0.5,2,3)", "F.DIST(2,5,10,TRUE)", "F.DIST.RT(2,5,10)", "F.INV(0.9,5,10)",
        "LOGNORM.DIST(2,0.5,1,TRUE)", "LOGNORM.INV(0.5,0.5,1)", "WEIBULL.DIST(2,1.5,3,TRUE)",
        "HYPGEOM.DIST(2,5,10,50,FALSE)", "NEGBINOM.DIST(3,5,0.5,FALSE)", "CONFIDENCE.NORM(0.05,2,50)",
        "CONFIDENCE.T(0.05,2,50)", "T.TEST(Data!A2:A9,Data!B2:B9,2,1)", "T.TEST(Data!A2:A9,Data!C2:C9,2,3)",
        "Z.TEST(Data!C2:C9,15)", "F.TEST(Data!A2:A9,Data!C2:C9)", "CHISQ.TEST(Data!A2:B5,Data!B2:C5)",
        "FISHER(0.5)", "FISHERINV(0.5)", "PHI(0.5)", "GAUSS(1)", "PROB(Data!A2:A5,{0.1,0.2,0.3,0.4},2,3)",
        "COMBIN(10,3)", "COMBINA(4,3)", "PERMUT(10,3)", "PERMUTATIONA(3,2)", "FACT(10)", "FACTDOUBLE(7)",
        "MULTINOMIAL(2,3,4)",
        # mathematics
        "ROUND(2.5,0)", "ROUND(-2.5,0)", "ROUND(1234.5678,-2)", "ROUND(0.285,2)", "ROUND(1.005,2)",
        "ROUNDUP(-3.14159,3)", "ROUNDDOWN(3.99,0)", "MROUND(10,3)", "MROUND(-10,-3)", "CEILING(2.5,1)",
        "CEILING(-2.5,-2)", "FLOOR(2.5,2)", "FLOOR(-2.5,-2)", "CEILING.MATH(-5.5,2,1)", "FLOOR.MATH(-5.5)",
        "CEILING.PRECISE(-4.1)", "INT(-2.5)", "TRUNC(-2.567,2)", "MOD(-7,3)", "MOD(7,-3)", "MOD(5.5,2)",
        "MOD(1,0)", "QUOTIENT(-7,2)", "ABS(-3)", "SIGN(-0.5)", "POWER(2,0.5)", "SQRT(2)", "EXP(1)", "LN(10)",
        "LOG(8,2)", "LOG(100)", "LOG10(0.001)", "PI()", "SIN(PI()/6)", "COS(1)", "TAN(0.5)", "ASIN(0.5)",
        "ATAN2(1,2)", "DEGREES(PI())", "RADIANS(180)", "SINH(1)", "ACOSH(2)", "GCD(24,36,60)", "LCM(4,6,10)",
        "SUMX2MY2(Data!A2:A5,Data!C2:C5)", "SUMX2PY2(Data!A2:A5,Data!C2:C5)", "SUMXMY2(Data!A2:A5,Data!C2:C5)",
        "SERIESSUM(0.5,1,1,{1,2,3})", "ROMAN(1999)", "ARABIC(\"MCMXCIX\")", "BASE(255,16,4)", "DECIMAL(\"FF\",16)",
        "DEC2BIN(10)", "DEC2HEX(-1)", "HEX2DEC(\"FFFFFFFFFF\")", "BIN2DEC(\"1111111111\")", "OCT2DEC(\"777\")",
        "DEC2OCT(64,4)", "BITAND(12,10)", "BITXOR(12,10)", "BITLSHIFT(1,4)", "CONVERT(1,\"mi\",\"km\")",
        "CONVERT(100,\"C\",\"F\")", "DELTA(1,1)", "GESTEP(0.5,1)", "ERF(0.5)", "ERFC(0.5)", "BESSELJ(1.5,1)",
        "COMPLEX(3,4)", "IMABS(\"3+4i\")", "IMPRODUCT(\"1+2i\",\"3-i\")", "IMSQRT(\"-4\")",
        "SUMPRODUCT(Data!A2:A9,Data!C2:C9)/SUM(Data!A2:A9)", "ODD(2.5)", "EVEN(-1.5)", "SQRTPI(2)",
        # finance
        "PMT(0.05/12,360,200000)", "PMT(0,12,1200)", "PMT(0.06/12,60,-20000,0,1)", "PV(0.08/12,240,-500)",
        "FV(0.06/12,10,-200,-500,1)", "NPER(0.01,-100,1000)", "RATE(48,-200,8000)", "RATE(10,-100,1000,0,0,0.1)",
        "IPMT(0.1/12,1,36,8000)", "PPMT(0.1/12,1,36,8000)", "CUMIPMT(0.09/12,360,125000,13,24,0)",
        "CUMPRINC(0.09/12,360,125000,13,24,0)", "NPV(0.1,Data!D2:D6)", "NPV(0.1,Data!D3:D9)+Data!D2",
        "IRR(Data!D2:D6)", "IRR(Data!D2:D6,0.2)", "XNPV(0.09,Data!D2:D6,Data!E2:E6)", "XIRR(Data!D2:D6,Data!E2:E6)",
        "MIRR(Data!D2:D6,0.1,0.12)", "SLN(30000,7500,10)", "SYD(30000,7500,10,1)", "DB(1000000,100000,6,1,7)",
        "DDB(2400,300,10,1)", "DDB(2400,300,10,10)", "VDB(2400,300,10,0,1)", "VDB(2400,300,10,6,10,2,TRUE)",
        "EFFECT(0.0525,4)", "NOMINAL(0.053543,4)", "PDURATION(0.025,2000,2200)", "RRI(96,10000,11000)",
        "FVSCHEDULE(1,{0.09,0.11,0.1})", "ISPMT(0.1/12,1,36,8000000)",
        "TBILLPRICE(DATE(2008,3,31),DATE(2008,6,1),0.09)", "TBILLYIELD(DATE(2008,3,31),DATE(2008,6,1),98.45)",
        "TBILLEQ(DATE(2008,3,31),DATE(2008,6,1),0.0914)",
        "PRICE(DATE(2008,2,15),DATE(2017,11,15),0.0575,0.065,100,2,0)",
        "YIELD(DATE(2008,2,15),DATE(2016,11,15),0.0575,95.04287,100,2,0)",
        "ACCRINT(DATE(2008,3,1),DATE(2008,8,31),DATE(2008,5,1),0.1,1000,2,0)",
        "ACCRINTM(DATE(2008,4,1),DATE(2008,6,15),0.1,1000,3)", "DISC(DATE(2007,1,25),DATE(2007,6,15),97.975,100,1)",
        "INTRATE(DATE(2008,2,15),DATE(2008,5,15),1000000,1014420,2)",
        "RECEIVED(DATE(2008,2,15),DATE(2008,5,15),1000000,0.0575,2)",
        "PRICEDISC(DATE(2008,2,16),DATE(2008,3,1),0.0525,100,2)",
        "DURATION(DATE(2018,7,1),DATE(2048,1,1),0.08,0.09,2,1)",
        "MDURATION(DATE(2008,1,1),DATE(2016,1,1),0.08,0.09,2,1)",
        "COUPDAYS(DATE(2011,1,25),DATE(2011,11,15),2,1)", "COUPDAYBS(DATE(2011,1,25),DATE(2011,11,15),2,1)",
        "COUPNCD(DATE(2011,1,25),DATE(2011,11,15),2,1)", "COUPNUM(DATE(2007,1,25),DATE(2008,11,15),2,1)",
        "COUPPCD(DATE(2011,1,25),DATE(2011,11,15),2,1)", "PRICEMAT(DATE(2008,2,15),DATE(2008,4,13),DATE(2007,11,11),0.061,0.061,0)",
        "YIELDDISC(DATE(2008,2,16),DATE(2008,3,1),99.795,100,2)",
        "ODDFPRICE(DATE(2008,11,11),DATE(2021,3,1),DATE(2008,10,15),DATE(2009,3,1),0.0785,0.0625,100,2,1)",
        "DOLLARDE(1.02,16)", "DOLLARFR(1.125,16)", "PMT(0.05,10,1000)*-1", "PV(0,10,-100)",
    ])
    return [data, calc], []


def arrays_workbook():
    data = Sheet("Data", [
        ["name", "a", "b", "tag"],
        ["p", 1, 10, "x"],
        ["q", 2, 20, "y"],
        ["r", 3, None, "x"],
        ["s", 4, 40, "z"],
        ["t", 5, "five", "x"],
        [None],
        ["bins", 2, 4],
    ])
    # Array formulas, each with the rows it fills kept free below it.
    arr = formula_sheet("Arrays", [
        F("SUM(Data!B2:B6*Data!C2:C6)", array=(1, 1)),
        F("SUM(IF(Data!D2:D6=\"x\",Data!B2:B6))", array=(1, 1)),
        F("MAX(IF(Data!D2:D6=\"x\",Data!C2:C6))", array=(1, 1)),
        F("Data!B2:B6*2", array=(5, 1)),
        F("Data!B2:B6*Data!C2:C6", array=(5, 1)),
        F("TRANSPOSE(Data!B2:B4)", array=(1, 3)),
        F("MMULT({1,2;3,4},{5;6})", array=(2, 1)),
        F("FREQUENCY(Data!B2:B6,Data!B8:C8)", array=(3, 1)),
        F("LINEST(Data!C2:C3,Data!B2:B3)", array=(1, 2)),
        F("ROW(Data!A1:A3)", array=(3, 1)),
        F("Data!B2:B4+Data!B2:B3", array=(3, 1)),
        F("{1,2,3}*10", array=(2, 4)),
        F("Data!B2", array=(2, 2)),
        F("MINVERSE({2,1;1,1})", array=(2, 2)),
        F("MDETERM({1,2;3,4})", array=(1, 1)),
        F("MUNIT(2)", array=(2, 2)),
        F("IF(Data!B2:B4>1,\"big\",\"small\")", array=(3, 1)),
        F("Data!A2:A4&Data!D2:D4", array=(3, 1)),
        F("SUM(LEN(Data!A2:A6))", array=(1, 1)),
        F("COUNT(1/(Data!C2:C6>15))", array=(1, 1)),
        F("INDEX(Data!B2:C6,{1;3},2)", array=(2, 1)),
        F("SUMPRODUCT(Data!B2:B6,Data!B2:B6)", array=(1, 1)),
        F("AND(Data!B2:B6>0)", array=(1, 1)),
        F("ABS({-1,2;-3,4})", array=(2, 2)),
        F("ISNUMBER(Data!C2:C6)", array=(5, 1)),
        F("(Data!B2:B6>2)*(Data!D2:D6=\"x\")", array=(5, 1)),
        # without the array form: single cells, implicit intersection where the row meets a column
        "SUMPRODUCT((Data!B2:B6>2)*(Data!D2:D6=\"x\"))",
        "SUMPRODUCT(Data!B2:B6*Data!C2:C6)",
        "SUM({1,2;3,4})", "INDEX({1,2;3,4},2,1)", "{1,2,3}", "MAX({1,\"a\",TRUE})", "COUNTA({1,\"a\",TRUE,\"\"})",
        "ROWS({1;2;3})", "SUM(Data!B2:B6*2)",
    ])
    chains = Sheet("Chains", [
        [F("1/0"), F("A1+1"), F("IFERROR(B1,-1)"), F("SUM(A1:C1)"), F("ISERROR(D1)"), F("C1*2")],
        [F("NA()"), F("IFNA(A2,\"none\")"), F("A2&\"x\""), F("COUNT(A1:C2)"), F("COUNTA(A1:C2)"), F("D2*E2")],
        [F("\"12\"*1"), F("A3+\"3\""), F("\"1e2\"+0"), F("\"abc\"*1"), F("\" 5 \"*1"), F("\"$5\"*1")],
        [F("\"1/2/2024\"+0"), F("\"50%\"*1"), F("\"TRUE\"+0"), F("--\"1,000\""), F("\"\"+1"), F("\"(3)\"*1")],
        [F("F6"), F("A5+1"), F("B5*F6"), F("C5+Data!B2"), F("E6"), F("1")],
        [F("SUM(A1:F1)"), F("A6"), F("MAX(A3:F4)"), F("COUNT(A3:F4)"), F("MIN(A5:F5)"), F("A5+10")],
    ])
    more = formula_sheet("More", [
        F("LINEST(Data!C2:C3,Data!B2:B3,TRUE,TRUE)", array=(5, 2)),
        F("LINEST({1;3;2;5;4},{1;2;3;4;5},TRUE,TRUE)", array=(5, 2)),
        F("LOGEST({2;4;9;15;33},{1;2;3;4;5})", array=(1, 2)),
        F("TREND({1;3;2;5;4},{1;2;3;4;5},{6;7})", array=(2, 1)),
        F("GROWTH({2;4;9;15;33},{1;2;3;4;5},{6;7})", array=(2, 1)),
        F("FREQUENCY({1,5,3,8,2,9,4},{6,2,4})", array=(4, 1)),
        F("MMULT({1,2,3},{1;2})", array=(1, 1)),
        F("MINVERSE({1,2;2,4})", array=(2, 2)),
        F("TRANSPOSE({1,2;3,4;5,6})", array=(2, 3)),
        F("SMALL(IF(Data!B2:B6>1,Data!B2:B6),{1,2})", array=(1, 2)),
        F("SUM(COUNTIF(Data!D2:D6,{\"x\",\"z\"}))", array=(1, 1)),
        F("IFERROR(1/(Data!B2:B6-3),\"inf\")", array=(5, 1)),
        F("TEXT(Data!B2:B4,\"0.0\")", array=(3, 1)),
        F("{1,\"a\";TRUE,#N/A}", array=(2, 2)),
        F("Data!B2:B6=Data!B2:B6", array=(1, 1)),
        F("MODE.MULT({1,2,2,3,3,4})", array=(2, 1)),
        F("LEN({\"a\",\"bb\";\"ccc\",\"\"})", array=(2, 2)),
        F("INDEX(Data!A2:D6,{1,2},{1,4})", array=(1, 2)),
        F("Data!C2:C6/Data!B2:B6", array=(5, 1)),
        F("ROUND({1.25,-1.25,2.5},{1;0})", array=(2, 3)),
        "SUMPRODUCT({1,2,3},{1,2})", "SUMPRODUCT(Data!B2:B6,Data!C2:C6)", "MMULT({1,2},{1,2})",
        "SUM(SMALL(Data!B2:B6,{1,2,3}))", "SUMPRODUCT(COUNTIF(Data!D2:D6,Data!D2:D6))", "MAX(LEN(Data!A2:A6&Data!D2:D6))",
    ])
    return [data, arr, chains, more], []


def edges_workbook():
    data = Sheet("Data", [
        ["k", "v", "when", "label", "n"],
        [1, 0.1, D("2024-01-31"), "alpha", 3],
        [2, 0.2, D("2024-02-29"), "Beta", "4"],
        [3, 0.3, D("2023-03-15"), "gamma", True],
        [5, -0.25, D("2020-12-31"), "", 7],
        [8, 1e15, D("2000-01-01"), "delta echo", None],
        [13, 1e-15, D("1999-12-31"), "ALPHA", 11],
        [21, 123456.789, D("2024-07-04"), "Zeta", F("1/0")],
        [34, -0.0001, D("2024-11-28"), "eta", 13],
    ])
    calc = formula_sheet("Calc", [
        # arithmetic at the edges of double precision
        "0.1+0.2", "0.1+0.2=0.3", "0.1+0.2-0.3", "1-0.9-0.1", "(0.1+0.2)-0.3", "0.3-0.2-0.1", "1E308*10",
        "2^1024", "-2^0.5", "(-8)^(1/3)", "0^0", "0^-1", "10/3*3", "1E+15+0.3", "Data!B6+Data!B7-Data!B6",
        "INT(-0.5)", "INT(1E15+0.5)", "MOD(10,3.3)", "MOD(-1E-20,1)", "MOD(2^40,7)", "ROUND(-1.005,2)",
        "ROUND(2.675,2)", "ROUND(1E15+0.5,0)", "ROUND(123.456,-5)", "ROUNDUP(0.1+0.2,15)", "TRUNC(1E20)",
        "CEILING(0.1+0.2,0.1)", "FLOOR(1,0.1)", "MROUND(0.3,0.1)", "SUM(Data!B2:B4)-0.6", "SUM(Data!B2:B9)",
        "AVERAGE(Data!B2:B4)", "PRODUCT(Data!B2:B3,1E300,1E10)", "Data!B6*Data!B7", "ABS(-0)", "SIGN(-0.0001)",
        "1/3*3=1", "2/3&\"\"", "1/7&\"\"", "1E-5&\"\"", "123456789012&\"\"", "0.000001234&\"\"",
        "1234567890123456&\"\"", "-1E-300&\"\"", "99999999999999.9&\"\"", "0.1+0.2&\"\"", "Data!B8&\"\"",
        "Data!B9*3&\"\"",
        # comparisons and ordering across kinds
        "\"a\"<\"B\"", "\"Zeta\">\"alpha\"", "\"\"<\"a\"", "\"a\"=\"a \"", "Data!D5=\"\"", "Data!D5<\"a\"",
        "Data!E6=0", "Data!E6=\"\"", "Data!E6<0", "1=\"1\"", "\"ß\"=\"SS\"", "\"é\">\"f\"", "\"Ä\"=\"ä\"",
        "EXACT(\"Ä\",\"ä\")",
        # lookups over mixed columns
        "MATCH(TRUE(),Data!E2:E9,0)", "MATCH(\"4\",Data!E2:E9,0)", "MATCH(4,Data!E2:E9,0)", "MATCH(\"alpha\",Data!D2:D9,0)",
        "MATCH(\"*echo\",Data!D2:D9,0)", "MATCH(10,Data!A2:A9,1)", "MATCH(100,Data!A2:A9)", "MATCH(0,Data!A2:A9)",
        "MATCH(\"m\",Data!D2:D9,1)", "VLOOKUP(13,Data!A2:E9,4)", "VLOOKUP(20,Data!A2:E9,2,TRUE)",
        "VLOOKUP(\"ALPHA\",Data!D2:D9,1,FALSE)", "HLOOKUP(6,{1,3,5,7;\"a\",\"b\",\"c\",\"d\"},2)",
        "HLOOKUP(\"n\",Data!A1:E9,3,FALSE)", "INDEX(Data!A1:E9,0,0)", "INDEX(Data!B2:B9,MATCH(MAX(Data!A2:A9),Data!A2:A9,0))",
        "LOOKUP(9,Data!A2:A9)", "LOOKUP(\"zzz\",Data!D2:D9)", "COUNTIF(Data!D2:D9,\"alpha\")", "COUNTIF(Data!D2:D9,\"<b\")",
        "COUNTIF(Data!D2:D9,\">=\"&\"d\")", "COUNTIF(Data!C2:C9,\"<2024-01-01\")", "COUNTIF(Data!C2:C9,\">\"&Data!C4)",
        "SUMIF(Data!C2:C9,\">=1/1/2024\",Data!A2:A9)", "SUMIF(Data!E2:E9,\"<>4\")", "SUMIF(Data!E2:E9,\">3\")",
        "COUNTIF(Data!E2:E9,\"<>\")", "COUNTIF(Data!E2:E9,\"=\")", "COUNTIF(Data!D2:D9,\"\")", "COUNTIF(Data!B2:B9,\"<0\")",
        "COUNTIF(Data!B2:B9,\"1E15\")", "COUNTIF(Data!B2:B9,\">=1E-15\")", "COUNTIF(Data!A2:A9,\"<=\"&8)",
        "SUMIFS(Data!A2:A9,Data!C2:C9,\">=\"&DATE(2024,1,1),Data!C2:C9,\"<\"&DATE(2024,7,1))",
        "COUNTIFS(Data!A2:A9,\">1\",Data!A2:A9,\"<30\",Data!D2:D9,\"?*\")",
        "AVERAGEIFS(Data!B2:B9,Data!A2:A9,\">2\")", "SUMPRODUCT((Data!D2:D9<>\"\")*Data!A2:A9)",
        "SUMPRODUCT((MOD(Data!A2:A9,2)=0)*1)", "SUMPRODUCT(LEN(Data!D2:D9))", "SUMPRODUCT(Data!A2:A9/SUM(Data!A2:A9))",
        # errors from references and operators
        "SUM(Data!A2:A3 Data!B4:B5)", "Data!A2:A9 Data!C2:C9", "SUM(Data!E2:E9)", "SUMIF(Data!A2:A9,\">0\",Data!E2:E9)",
        "IFERROR(SUM(Data!E2:E9),\"bad\")", "ISERROR(Data!E8)", "COUNT(Data!E2:E9)", "COUNTA(Data!E2:E9)",
        "MAX(Data!E2:E8)", "ERROR.TYPE(#NULL!)", "ERROR.TYPE(1)", "#N/A=#N/A", "IF(#VALUE!,1,2)", "IFERROR(#REF!,#NAME?)",
        "ISNA(MATCH(\"q\",Data!D2:D9,0))", "ISERR(NA())", "NA()+1/0", "1/0+NA()", "AND(Data!E8,FALSE())",
        # text at the edges
        "LEN(\"\")", "LEFT(\"abc\",10)", "MID(\"abcdef\",3,100)", "RIGHT(\"abc\",0)", "FIND(\"\",\"abc\")",
        "FIND(\"\",\"abc\",4)", "FIND(\"\",\"abc\",5)", "SEARCH(\"B\",\"abcb\",3)", "SEARCH(\"*\",\"abc\")",
        "SUBSTITUTE(\"aaa\",\"a\",\"b\",3)", "SUBSTITUTE(\"aaa\",\"\",\"b\")", "SUBSTITUTE(\"aaa\",\"aa\",\"b\")",
        "REPLACE(\"abc\",5,1,\"x\")", "TRIM(\"  a  b  \")", "PROPER(\"ÉCOLE élève 2nd x-ray\")", "LOWER(\"ÀÉÎ\")",
        "UPPER(\"àéî\")", "LEN(\"àéî😀\")", "CODE(\"é\")", "CHAR(233)", "VALUE(\"  12  \")", "VALUE(\"1e3\")",
        "VALUE(\"$1,000.50\")", "VALUE(\"(5)\")", "VALUE(\"3/4\")", "VALUE(\"12:00\")", "VALUE(\"2024-02-30\")",
        "VALUE(\"TRUE\")", "DATEVALUE(\"2024/2/29\")", "DATEVALUE(\"March 5, 2024\")", "DATEVALUE(\"5-Mar\")",
        "TIMEVALUE(\"1:30 PM\")", "TIMEVALUE(\"25:00\")", "TIMEVALUE(\"12:30:45.5\")", "Data!D2&Data!A2&Data!C2",
        "TEXT(Data!C2,\"ddd d mmm yy\")", "TEXT(Data!B2,\"0.00E+00\")", "TEXT(-0.5,\"0.0;(0.0)\")",
        "TEXT(1234567.891,\"#,##0.0,\")", "TEXT(0.000123,\"0.00%\")", "TEXT(45000.75,\"yyyy-mm-dd hh:mm\")",
        "TEXT(1.5,\"[h]:mm\")", "TEXT(-1,\"0;0;0;@\")", "TEXT(\"abc\",\"@@\")", "TEXT(12,\"000\")",
        "TEXT(3.14159,\"# ?/?\")", "TEXT(0.5,\"# ??/??\")", "TEXT(1234.5,\"$#,##0.00\")", "TEXT(1E+100,\"0.0\")",
        "TEXT(0.999,\"0.0\")", "TEXT(-0.04,\"0.0\")", "TEXT(45352,\"mmmm\")", "TEXT(45352,\"mmmmm\")",
        "TEXT(1234.5678,\"#.##\")", "TEXT(0.5,\"h AM/PM\")", "TEXT(100,\"[>50]\"\"big\"\";\"\"small\"\"\")",
        "FIXED(-1234.5)", "FIXED(0.5,0)", "FIXED(1.5,0)", "FIXED(2.5,0)", "DOLLAR(-0.5)", "DOLLAR(1234.5,-2)",
        # dates at the edges
        "DATE(2024,2,30)", "DATE(2024,0,1)", "DATE(2024,-1,15)", "DATE(1899,12,31)", "DATE(10000,1,1)",
        "DATE(2024.9,1.9,1.9)", "EDATE(Data!C2,1)", "EDATE(Data!C2,13)", "EOMONTH(Data!C3,-1)", "EOMONTH(Data!C3,12)",
        "DATEDIF(Data!C3,DATE(2025,2,28),\"y\")", "DATEDIF(Data!C3,DATE(2025,3,1),\"yd\")",
        "DATEDIF(DATE(2024,1,31),DATE(2024,3,1),\"md\")", "DATEDIF(DATE(2023,12,31),DATE(2024,2,29),\"ym\")",
        "WEEKDAY(Data!C2,11)", "WEEKDAY(Data!C2,17)", "WEEKNUM(DATE(2024,1,1),21)", "WEEKNUM(DATE(2021,1,3),11)",
        "ISOWEEKNUM(DATE(2021,1,3))", "ISOWEEKNUM(DATE(2026,12,31))", "YEARFRAC(DATE(2023,12,31),DATE(2024,12,31),1)",
        "YEARFRAC(DATE(2024,2,29),DATE(2025,2,28),1)", "YEARFRAC(DATE(2024,1,31),DATE(2024,3,31),0)",
        "DAYS360(DATE(2024,2,29),DATE(2024,3,31))", "DAYS360(DATE(2024,2,29),DATE(2024,3,31),TRUE())",
        "DAYS360(DATE(2023,2,28),DATE(2023,3,31))", "NETWORKDAYS(DATE(2024,3,31),DATE(2024,3,1))",
        "WORKDAY(DATE(2024,3,30),0)", "WORKDAY(DATE(2024,3,30),1)", "TIME(0,0,-1)", "TIME(23,59,60)", "HOUR(0.99999999)",
        "MINUTE(\"12:59:59.9999\")", "SECOND(0.5+1/86400/2)", "DAY(Data!C7)", "YEAR(Data!C6)", "TODAY()>40000",
        # arrays and references inside functions
        "SUM({1;2}*{1,2,3})", "ROWS({1;2}*{1,2,3})", "COLUMNS({1;2}*{1,2,3})", "INDEX({1;2}*{1,2,3},2,3)",
        "SUM(IF({TRUE,FALSE,TRUE},{1,2,3}))", "MAX(ABS({-5,3}))", "SUMPRODUCT({1,2}+{3;4})", "AVERAGE({1,2,3},4)",
        "SUM(OFFSET(Data!A1,1,0,3))", "SUM(OFFSET(Data!A1:A3,1,0))", "OFFSET(Data!A1,-1,0)", "SUM(INDIRECT(\"Data!A2:A\"&4))",
        "COUNT(INDIRECT(\"Data!B:B\"))", "INDIRECT(\"R1C1\",FALSE)", "INDIRECT(\"R[1]C[-1]\",FALSE)", "CELL(\"address\",Data!B3)",
        "CELL(\"row\",Data!B3)", "CELL(\"col\",Data!D3)", "CELL(\"contents\",Data!D3)", "CELL(\"type\",Data!D3)",
        "CELL(\"type\",Data!E6)", "CELL(\"type\",Data!A2)", "CHOOSE({1,2},10,20)", "SUM(CHOOSE(2,Data!A2:A3,Data!A4:A5))",
        "ROW(Data!A3:A5)", "COLUMN(Data!C1:E1)", "SUM(ROW(Data!A3:A5))", "MIN(ROW(Data!A3:A5))", "TRANSPOSE(Data!A2:A3)",
    ])
    return [data, calc], []


def lookup_info_workbook():
    db = Sheet("Db", [
        ["Tree", "Height", "Age", "Yield", "Profit"],
        ["Apple", 18, 20, 14, 105],
        ["Pear", 12, 12, 10, 96],
        ["Cherry", 13, 14, 9, 105],
        ["Apple", 14, 15, 10, 75],
        ["Pear", 9, 8, 8, 76.8],
        ["Apple", 8, 9, 6, 45],
        [],
        ["Tree", "Height", "Height"],
        ["Apple", ">10", "<16"],
        ["Pear"],
        [],
        ["Tree", "Age"],
        ["A*", ">=10"],
    ])
    calc = formula_sheet("Calc", [
        # database functions over the criteria blocks
        "DSUM(Db!A1:E7,\"Profit\",Db!A9:C11)", "DCOUNT(Db!A1:E7,\"Age\",Db!A9:C11)", "DCOUNTA(Db!A1:E7,1,Db!A13:B14)",
        "DAVERAGE(Db!A1:E7,5,Db!A13:B14)", "DMAX(Db!A1:E7,\"Yield\",Db!A9:C11)", "DMIN(Db!A1:E7,\"Yield\",Db!A9:C11)",
        "DPRODUCT(Db!A1:E7,\"Yield\",Db!A13:B14)", "DSTDEV(Db!A1:E7,\"Yield\",Db!A9:A11)",
        "DSTDEVP(Db!A1:E7,\"Yield\",Db!A9:A11)", "DVAR(Db!A1:E7,\"Yield\",Db!A9:A11)", "DVARP(Db!A1:E7,\"Yield\",Db!A9:A11)",
        "DGET(Db!A1:E7,\"Yield\",Db!A13:B14)", "DSUM(Db!A1:E7,\"Profit\",Db!A1:A2)", "DCOUNT(Db!A1:E7,,Db!A9:C10)",
        "DSUM(Db!A1:E7,\"nothing\",Db!A9:C11)",
        # information and reference
        "ISREF(Db!A1:B2)", "ISREF(1)", "ISFORMULA(B1)", "FORMULATEXT(B1)", "FORMULATEXT(Db!A1)", "SHEET()",
        "SHEETS()", "SHEET(Db!A1)", "AREAS((Db!A1:B2,Db!C3))", "N(Db!B2)", "N(TRUE)", "NA()=NA()", "ISBLANK(Db!A8)",
        "ISTEXT(Db!A8)", "COUNTBLANK(Db!A7:E9)", "ROWS(Db!A1:E7)*COLUMNS(Db!A1:E7)", "INFO(\"numfile\")",
        # lookups over the table
        "VLOOKUP(\"Pear\",Db!A2:E7,5,FALSE)", "VLOOKUP(\"Apple\",Db!A2:E7,2,FALSE)", "HLOOKUP(\"Age\",Db!A1:E7,4,FALSE)",
        "HLOOKUP(\"Yield\",Db!A1:E7,7)", "MATCH(105,Db!E2:E7,0)", "MATCH(9,Db!C2:C7)", "INDEX(Db!A1:E7,MATCH(MAX(Db!E2:E7),Db!E2:E7,0)+1,1)",
        "INDEX((Db!A1:B3,Db!D1:E3),2,2,2)", "INDEX(Db!A2:A7,0)", "OFFSET(Db!A1,3,4,1,1)", "SUM(OFFSET(Db!B1,1,0,COUNTA(Db!A2:A7)))",
        "LOOKUP(\"Pear\",Db!A2:A7,Db!E2:E7)", "CHOOSE(MATCH(\"Pear\",Db!A2:A7,0),\"x\",\"y\",\"z\")",
        "SUMPRODUCT((Db!A2:A7=\"Apple\")*(Db!B2:B7>10)*Db!E2:E7)", "SUMIFS(Db!E2:E7,Db!A2:A7,\"Apple\",Db!B2:B7,\">10\")",
        "AVERAGEIFS(Db!D2:D7,Db!A2:A7,\"<>Apple\")", "COUNTIFS(Db!A2:A7,\"*e*\",Db!C2:C7,\"<15\")",
        "INDIRECT(ADDRESS(3,2,1,TRUE,\"Db\"))", "INDIRECT(\"'Db'!E\"&ROWS(Db!A1:A4))",
        # text built from the table
        "Db!A2&\" is \"&Db!B2&\" m\"", "TEXT(Db!E6,\"0.00\")", "UPPER(LEFT(Db!A4,3))&\"-\"&Db!C4",
        "REPT(\"*\",Db!D7)", "LEN(Db!A2&Db!A3&Db!A4)", "SUBSTITUTE(Db!A2,\"p\",\"P\")", "TRIM(\" \"&Db!A3&\" \")",
        "FIND(\"e\",Db!A4)", "PROPER(LOWER(Db!A4))", "T(Db!A2)&T(Db!B2)", "VALUE(TEXT(Db!E6,\"0.0\"))*2",
    ])
    return [db, calc], []


def dates1904_workbook():
    data = Sheet("Dates", [
        ["when", "n"],
        [D("1904-01-01"), 0],
        [D("2024-02-29"), 1],
        [D("1999-12-31"), 2],
        [N(1.5, "time"), 3],
    ])
    calc = formula_sheet("Calc", [
        "Dates!A2", "Dates!A3", "DATE(2024,2,29)", "DATE(1904,1,1)", "DATE(1903,12,31)", "YEAR(Dates!A3)",
        "MONTH(Dates!A4)", "DAY(0)", "WEEKDAY(Dates!A3)", "Dates!A3-Dates!A4", "EDATE(Dates!A3,12)",
        "EOMONTH(Dates!A4,2)", "DATEVALUE(\"2024-02-29\")", "TEXT(Dates!A3,\"yyyy-mm-dd\")", "TEXT(0,\"yyyy-mm-dd\")",
        "DAYS360(Dates!A4,Dates!A3)", "YEARFRAC(Dates!A4,Dates!A3,1)", "NETWORKDAYS(Dates!A4,Dates!A3)",
        "WORKDAY(Dates!A3,5)", "DATEDIF(Dates!A4,Dates!A3,\"m\")", "ISOWEEKNUM(Dates!A3)", "WEEKNUM(Dates!A3)",
        "HOUR(Dates!A5)", "INT(Dates!A5)", "YEAR(Dates!A5)", "COUNTIF(Dates!A2:A5,\">\"&DATE(2000,1,1))",
        "SUMIF(Dates!A2:A5,\"<2000-01-01\",Dates!B2:B5)", "TIME(12,0,0)+Dates!A3", "DATE(2024,1,1)-DATE(1904,1,1)",
    ])
    return [data, calc], [], "1904-01-01"


def functions_workbook():
    data = Sheet("In", [
        ["settle", "mature", "issue", "first", "rate", "yld", "price", "n"],
        [D("2024-02-15"), D("2034-11-15"), D("2023-11-15"), D("2024-05-15"), 0.0575, 0.065, 95.04, 10],
        [D("2024-03-31"), D("2024-09-30"), D("2023-12-31"), D("2024-06-30"), 0.04, 0.05, 99.1, 2.5],
        ["x", 0.5, 1.5, -2, 3, 7.5, "12", None],
    ])
    calc = formula_sheet("Calc", [
        # securities and depreciation over cell inputs
        "PRICE(In!A2,In!B2,In!E2,In!F2,100,2,0)", "PRICE(In!A2,In!B2,In!E2,In!F2,100,2,1)",
        "PRICE(In!A2,In!B2,In!E2,In!F2,100,4,3)", "YIELD(In!A2,In!B2,In!E2,In!G2,100,2,0)",
        "YIELD(In!A3,In!B3,In!E3,In!G3,100,1,1)", "DURATION(In!A2,In!B2,In!E2,In!F2,2,0)",
        "MDURATION(In!A2,In!B2,In!E2,In!F2,1,4)", "ACCRINT(In!C2,In!D2,In!A2,In!E2,1000,2,0)",
        "ACCRINT(In!C2,In!D2,In!A2,In!E2,1000,2,0,FALSE)", "ACCRINTM(In!C3,In!A3,In!E3,1000,1)",
        "COUPDAYBS(In!A2,In!B2,2,0)", "COUPDAYS(In!A2,In!B2,2,1)", "COUPDAYSNC(In!A2,In!B2,2,3)",
        "COUPNCD(In!A2,In!B2,4,0)", "COUPPCD(In!A3,In!B3,1,4)", "COUPNUM(In!A2,In!B2,2,0)",
        "DISC(In!A3,In!B3,In!G3,100,2)", "PRICEDISC(In!A3,In!B3,0.05,100,3)", "YIELDDISC(In!A3,In!B3,In!G3,100,0)",
        "PRICEMAT(In!A3,In!B3,In!C3,In!E3,In!F3,0)", "YIELDMAT(In!A3,In!B3,In!C3,In!E3,In!G3,1)",
        "INTRATE(In!A3,In!B3,990,1000,4)", "RECEIVED(In!A3,In!B3,990,0.05,2)",
        "TBILLPRICE(In!A3,In!B3,0.05)", "TBILLYIELD(In!A3,In!B3,97.5)", "TBILLEQ(In!A3,In!B3,0.05)",
        "ODDLPRICE(DATE(2008,2,7),DATE(2008,6,15),DATE(2007,10,15),0.0375,0.0405,100,2,0)",
        "ODDLYIELD(DATE(2008,4,20),DATE(2008,6,15),DATE(2007,12,24),0.0375,99.875,100,2,0)",
        "ODDFYIELD(DATE(2008,11,11),DATE(2021,3,1),DATE(2008,10,15),DATE(2009,3,1),0.0575,84.5,100,2,0)",
        "AMORLINC(2400,DATE(2008,8,19),DATE(2008,12,31),300,1,0.15,1)",
        "AMORDEGRC(2400,DATE(2008,8,19),DATE(2008,12,31),300,1,0.15,1)",
        "DB(10000,1000,5,1,7)", "DB(10000,1000,5,6,7)", "DDB(10000,1000,5,2,1.5)", "VDB(10000,1000,5,1.5,3.5)",
        "VDB(10000,1000,5,0,5,2,FALSE)", "SYD(10000,1000,5,In!H3)", "SLN(10000,1000,In!H2)",
        "NPER(0,-100,1000)", "NPER(0.05,-100,1000,0,1)", "PV(0.05,In!H2,-100,0,1)", "FV(0,10,-100)",
        "RATE(In!H2,-100,800)", "IRR({-100,0,0,0,150})", "IRR({100,-50,-60})", "XIRR({-100,50,60},{45000,45100,45400})",
        "XNPV(0.1,{-100,50,60},{45000,45100,45400})", "MIRR({-100,30,40,50},0.08,0.1)", "NPV(0,1,2,3)",
        "PMT(In!E2/12,In!H2*12,-10000)", "IPMT(0.05,3,10,1000,0,1)", "PPMT(0.05,3,10,1000)",
        "CUMIPMT(0.05/12,60,10000,1,12,1)", "CUMPRINC(0.05/12,60,10000,13,24,0)", "EFFECT(In!E2,12)",
        "NOMINAL(0.06,In!H2)", "DOLLARDE(1.1,8)", "DOLLARFR(1.125,8)", "FVSCHEDULE(1000,In!B4:F4)",
        # engineering
        "BESSELI(1.5,1)", "BESSELK(1.5,1)", "BESSELY(2.5,0)", "BESSELJ(10,3)", "ERF(0,1.5)", "ERF.PRECISE(-0.3)",
        "ERFC.PRECISE(1)", "GESTEP(-1)", "DELTA(0.5)", "CONVERT(1,\"lbm\",\"kg\")", "CONVERT(68,\"F\",\"C\")",
        "CONVERT(1,\"hr\",\"sec\")", "CONVERT(2.5,\"ft\",\"m\")", "CONVERT(1,\"in\",\"ft\")",
        "CONVERT(1,\"gal\",\"l\")", "CONVERT(100,\"km/h\",\"m/s\")", "CONVERT(1,\"kWh\",\"J\")",
        "CONVERT(1,\"atm\",\"Pa\")", "CONVERT(1,\"mi\",\"yd\")", "CONVERT(1,\"g\",\"kg\")",
        "CONVERT(1,\"m\",\"lbm\")", "CONVERT(0,\"C\",\"K\")", "CONVERT(1,\"mm\",\"Mm\")",
        "DEC2BIN(-1)", "DEC2BIN(511)", "DEC2BIN(512)", "DEC2HEX(255,4)", "DEC2OCT(-8)", "HEX2BIN(\"F\",8)",
        "HEX2OCT(\"FFFFFFFFFF\")", "OCT2BIN(\"777\")", "OCT2HEX(\"7777777777\")", "BIN2HEX(\"1111111111\")",
        "BIN2OCT(\"101\",5)", "HEX2DEC(\"8000000000\")", "BITOR(5,8)", "BITRSHIFT(64,3)", "BITLSHIFT(1,-1)",
        "COMPLEX(0,-1)", "COMPLEX(1.5,0,\"j\")", "IMAGINARY(\"3-4i\")", "IMREAL(\"-2.5+i\")", "IMARGUMENT(\"-1\")",
        "IMCONJUGATE(\"3+4i\")", "IMDIV(\"1+i\",\"1-i\")", "IMSUB(\"5\",\"2i\")", "IMSUM(\"1+i\",\"2\",\"-3i\")",
        "IMPOWER(\"1+i\",2)", "IMEXP(\"i\")", "IMLN(\"-1\")", "IMLOG10(\"100\")", "IMLOG2(\"8i\")",
        "IMSIN(\"1+i\")", "IMCOS(\"i\")", "IMTAN(\"1\")", "IMABS(\"-5\")",
        # statistics at the edges
        "NORM.INV(0.5,0,1)", "NORM.S.INV(0.001)", "NORM.S.INV(0.999999)", "T.INV(0.001,2)", "T.DIST(-1,3,FALSE)",
        "CHISQ.INV.RT(0.999,10)", "F.INV.RT(0.01,3,7)", "BETA.INV(0.999,0.5,0.5)", "GAMMA.INV(0.001,0.5,2)",
        "LOGNORM.INV(0.9,0,0.5)", "BINOM.INV(100,0.5,0.999)", "POISSON(0,0.5,TRUE)",
        "HYPGEOM.DIST(3,10,20,100,TRUE)", "NEGBINOM.DIST(0,1,0.5,TRUE)", "EXPONDIST(1,0.5,FALSE)",
        "WEIBULL(1,2,3,FALSE)", "GAMMADIST(1,2,3,TRUE)", "BETADIST(0.5,2,3)", "FDIST(2,3,4)", "CHIDIST(3,2)",
        "TINV(0.1,5)", "NORMSINV(0.3)", "LOGINV(0.5,1,1)", "CRITBINOM(10,0.5,0.9)", "CONFIDENCE(0.1,1,30)",
        "SKEW(1,2,3,10)", "KURT(In!B4:G4)", "AVEDEV(In!B4:G4)", "STDEVA(In!A4:G4)", "VARPA(In!A4:G4)",
        "MEDIAN(In!B4:G4)", "MODE(1,2,2,3,3)", "GEOMEAN(In!B4,In!C4,In!E4)", "HARMEAN(2,4,8)", "TRIMMEAN({1,2,3,4,100},0.4)",
        "PERCENTILE.EXC({1,2,3,4,5},0.9)", "QUARTILE.EXC({1,2,3,4,5,6,7},1)", "RANK.AVG(2,{1,2,2,3},1)",
        "STANDARDIZE(1,2,0)", "FISHER(1)", "FISHERINV(10)", "GAMMA(-1.5)", "GAMMA(0)", "GAMMALN(0.1)",
        "COMBIN(5,6)", "PERMUT(5,0)", "FACT(170)", "FACT(171)", "FACTDOUBLE(-1)", "MULTINOMIAL(0,0)",
    ])
    return [data, calc], []


WORKBOOKS = {
    "refs": refs_workbook,
    "text_dates_lookup": text_dates_lookup_workbook,
    "stats_finance": stats_finance_workbook,
    "arrays": arrays_workbook,
    "edges": edges_workbook,
    "lookup_info": lookup_info_workbook,
    "dates1904": dates1904_workbook,
    "functions": functions_workbook,
}


# ---------------------------------------------------------------- shown texts

# Number-format codes, each applied to every value of SHOWN_VALUES. The workbook is
# written here as a bare package, then saved again by LibreOffice, whose comma-
# separated text of the cells "as shown" is the reference for the tests.
SHOWN_FORMATS = [
    "General", "0", "0.00", "#,##0", "#,##0.00", "0%", "0.00%", "0.00E+00", "##0.0E+0", "# ?/?", "# ??/??",
    "$#,##0.00", "$#,##0.00;($#,##0.00)", "#,##0.00;[Red]-#,##0.00", "0.0;-0.0;\"zero\";\"text: \"@",
    "yyyy-mm-dd", "d/m/yyyy", "mmm d, yyyy", "dddd", "mmmm yyyy", "h:mm", "h:mm:ss AM/PM", "[h]:mm:ss",
    "yyyy-mm-dd hh:mm", "mm:ss.0", "@", "\"(\"0\")\"", "000000", "#,##0,", "0.0,,\"M\"", "[<0]\"neg\";0.00",
    "#.##", "?.??", "0.00_);(0.00)", "\\$0", "#,##0.000",
]
SHOWN_VALUES = [0, 1234.5678, -0.5, 45352.75, 1e-7, 123456789012.0, 0.333333333333333, -98765.4321, "abc"]


def shown_package():
    import zipfile
    fmts = "".join('<numFmt numFmtId="%d" formatCode=%s/>' % (164 + i, quoteattr(code))
                   for i, code in enumerate(SHOWN_FORMATS))
    xfs = '<xf numFmtId="0" fontId="0" fillId="0" borderId="0"/>' + "".join(
        '<xf numFmtId="%d" fontId="0" fillId="0" borderId="0" applyNumberFormat="1"/>' % (164 + i)
        for i in range(len(SHOWN_FORMATS)))
    styles = ('<?xml version="1.0" encoding="UTF-8"?><styleSheet xmlns="http://schemas.openxmlformats.org/'
              'spreadsheetml/2006/main"><numFmts count="%d">%s</numFmts><fonts count="1"><font><sz val="11"/>'
              '<name val="Calibri"/></font></fonts><fills count="1"><fill><patternFill patternType="none"/></fill>'
              '</fills><borders count="1"><border/></borders><cellStyleXfs count="1"><xf numFmtId="0" fontId="0" '
              'fillId="0" borderId="0"/></cellStyleXfs><cellXfs count="%d">%s</cellXfs></styleSheet>'
              % (len(SHOWN_FORMATS), fmts, len(SHOWN_FORMATS) + 1, xfs))
    rows = []
    for i, code in enumerate(SHOWN_FORMATS):
        r = i + 1
        cells = ['<c r="A%d" t="inlineStr"><is><t>%s</t></is></c>' % (r, escape(code))]
        for j, v in enumerate(SHOWN_VALUES):
            ref = "%s%d" % (chr(ord("B") + j), r)
            if isinstance(v, str):
                cells.append('<c r="%s" s="%d" t="inlineStr"><is><t>%s</t></is></c>' % (ref, i + 1, escape(v)))
            else:
                cells.append('<c r="%s" s="%d"><v>%r</v></c>' % (ref, i + 1, v))
        rows.append('<row r="%d">%s</row>' % (r, "".join(cells)))
    sheet = ('<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/'
             'spreadsheetml/2006/main"><cols><col min="2" max="10" width="24" customWidth="1"/></cols>'
             '<sheetData>%s</sheetData></worksheet>' % "".join(rows))
    parts = {
        "[Content_Types].xml": '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.'
        'org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-'
        'package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName='
        '"/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+'
        'xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-'
        'officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/styles.xml" ContentType="application'
        '/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/></Types>',
        "_rels/.rels": '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.'
        'org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/'
        'officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>',
        "xl/workbook.xml": '<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.'
        'org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
        '<sheets><sheet name="Shown" sheetId="1" r:id="rId1"/></sheets></workbook>',
        "xl/_rels/workbook.xml.rels": '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.'
        'openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.'
        'org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" '
        'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>'
        '</Relationships>',
        "xl/worksheets/sheet1.xml": sheet,
        "xl/styles.xml": styles,
    }
    return parts


def write_package(path, parts):
    import zipfile
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts.items():
            z.writestr(name, text)


# Sheets whose cells the tests compare as shown: (workbook path from this folder, sheets).
# Sheets with formulas whose results differ from LibreOffice's on purpose are left out.
SHOWN_SHEETS = [
    ("shown.xlsx", ["Shown"]),
    ("refs.xlsx", ["Data", "Other"]),
    ("text_dates_lookup.xlsx", ["Lookup"]),
    ("stats_finance.xlsx", ["Data"]),
    ("arrays.xlsx", ["Data"]),
    ("edges.xlsx", ["Data"]),
    ("lookup_info.xlsx", ["Db"]),
    ("dates1904.xlsx", ["Dates"]),
    ("../../../../xlsx/tests/data/lo_basic.xlsx", ["Values", "My Sheet", "Hidden"]),
    ("../../../../xlsx/tests/data/lo_1904.xlsx", None),
    ("../../../../xlsx/tests/data/lo_objects.xlsx", None),
    ("../../../../xlsx/tests/data/lo_rules.xlsx", None),
]


def write_shown_csv(soffice, profile, tmp):
    out = os.path.join(HERE, "csv")
    os.makedirs(out, exist_ok=True)
    for rel, sheets in SHOWN_SHEETS:
        src = os.path.normpath(os.path.join(HERE, rel))
        stem = os.path.splitext(os.path.basename(src))[0]
        work = os.path.join(tmp, "csv-" + stem)
        os.makedirs(work, exist_ok=True)
        # Comma, double quote, UTF-8, cells as shown, every sheet into its own file.
        subprocess.run([soffice, "-env:UserInstallation=file://" + profile, "--headless", "--convert-to",
                        "csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,true,false,false,-1",
                        "--outdir", work, src], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for name in sorted(os.listdir(work)):
            sheet = name[len(stem) + 1:-len(".csv")]
            if sheets is None or sheet in sheets:
                shutil.copy(os.path.join(work, name), os.path.join(out, name))
                print("wrote", os.path.join(out, name))


def main():
    soffice = shutil.which("libreoffice") or shutil.which("soffice")
    if not soffice:
        sys.exit("needs LibreOffice (libreoffice or soffice on PATH)")
    keep = "--keep-fods" in sys.argv
    with tempfile.TemporaryDirectory() as tmp:
        for stem, build in WORKBOOKS.items():
            built = build()
            sheets, names = built[0], built[1]
            null_date = built[2] if len(built) > 2 else None
            fods = os.path.join(tmp if not keep else HERE, stem + ".fods")
            with open(fods, "w", encoding="utf-8") as f:
                f.write(document(sheets, names, null_date))
            subprocess.run([soffice, "-env:UserInstallation=file://" + os.path.join(tmp, "profile"),
                            "--headless", "--convert-to", "xlsx", "--outdir", HERE, fods],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            print("wrote", os.path.join(HERE, stem + ".xlsx"))
        bare = os.path.join(tmp, "bare")
        os.makedirs(bare, exist_ok=True)
        write_package(os.path.join(bare, "shown.xlsx"), shown_package())
        subprocess.run([soffice, "-env:UserInstallation=file://" + os.path.join(tmp, "profile"), "--headless",
                        "--convert-to", "xlsx", "--outdir", HERE, os.path.join(bare, "shown.xlsx")],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        print("wrote", os.path.join(HERE, "shown.xlsx"))
        write_shown_csv(soffice, os.path.join(tmp, "profile"), tmp)


if __name__ == "__main__":
    main()
