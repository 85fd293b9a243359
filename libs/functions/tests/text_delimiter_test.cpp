// TEXTBEFORE, TEXTAFTER and TEXTSPLIT.
#include <gtest/gtest.h>

#include "function_test_support.hpp"

namespace vorlane::functions {
namespace {

using namespace fntest;

TEST(TextDelimiters, BeforeAndAfter) {
  const CallCase cases[] = {
      {R"(TEXTBEFORE("a-b-c","-"))", R"("a")"},
      {R"(TEXTBEFORE("a-b-c","-",2))", R"("a-b")"},
      {R"(TEXTBEFORE("a-b-c","-",-1))", R"("a-b")"},
      {R"(TEXTAFTER("a-b-c","-"))", R"("b-c")"},
      {R"(TEXTAFTER("a-b-c","-",-1))", R"("c")"},
      {R"(TEXTAFTER("a-b-c","-",-2))", R"("b-c")"},
      // Not found, the fallback and the ends of the text as delimiters.
      {R"(TEXTBEFORE("abc","-"))", "#N/A"},
      {R"(TEXTBEFORE("abc","-",1,0,FALSE,"none"))", R"("none")"},
      {R"(TEXTBEFORE("abc","-",1,0,FALSE,))", ""},  // an omitted fallback: Empty
      {R"(TEXTBEFORE("abc","-",1,0,TRUE))", R"("abc")"},
      {R"(TEXTAFTER("abc","-",-1,0,TRUE))", R"("abc")"},
      {R"(TEXTAFTER("abc","-",1,0,TRUE))", R"("")"},
      {R"(TEXTBEFORE("a-b","-",2,0,TRUE))", R"("a-b")"},
      {R"(TEXTBEFORE("a-b","-",3,0,TRUE))", "#N/A"},
      // Instance checks.
      {R"(TEXTBEFORE("abc","b",0))", "#VALUE!"},
      {R"(TEXTBEFORE("abc","b",4))", "#VALUE!"},
      {R"(TEXTBEFORE("abc","b",-4))", "#VALUE!"},
      {R"(TEXTBEFORE("abc","b",2))", "#N/A"},
      {R"(TEXTBEFORE("","x",1))", "#N/A"},
      {R"(TEXTBEFORE("abc","b",1E+300))", "#NUM!"},
      {R"(TEXTBEFORE("abc","b",,))", "#VALUE!"},  // an empty slot reads as instance 0
      {R"(TEXTBEFORE("abc","b",1,2))", "#VALUE!"},
      {R"(TEXTBEFORE("abc","b",1,0,"x"))", "#VALUE!"},
      {R"(TEXTBEFORE("abc",#N/A))", "#N/A"},
      {R"(TEXTBEFORE("abc",{"x",#REF!}))", "#REF!"},
      // The empty delimiter matches at every position.
      {R"(TEXTBEFORE("abc",""))", R"("")"},
      {R"(TEXTAFTER("abc",""))", R"("abc")"},
      {R"(TEXTBEFORE("abc","",-1))", R"("abc")"},
      {R"(TEXTAFTER("abc","",2))", R"("bc")"},
      // Several delimiters: leftmost, then longest.
      {R"(TEXTAFTER("x--y",{"-","--"}))", R"("y")"},
      {R"(TEXTBEFORE("a,b;c",{";",","},2))", R"("a,b")"},
      {R"(TEXTBEFORE("aXb","x"))", "#N/A"},
      {R"(TEXTBEFORE("aXb","x",1,1))", R"("a")"},
      {R"(TEXTAFTER("ÄbÖc","ö",1,1))", R"("c")"},
      {R"(TEXTBEFORE("😀|😀","|"))", R"("😀")"},
      {R"(TEXTBEFORE(12.5,"."))", R"("12")"},
      {R"(TEXTAFTER({"a-b","c-d"},"-"))", R"({"b","d"})"},
  };
  expect_cases(cases);
}

TEST(TextDelimiters, Split) {
  const CallCase cases[] = {
      {R"(TEXTSPLIT("a--b",{"-","--"}))", R"({"a","b"})"},
      {R"(TEXTSPLIT("a,b;c",",",";"))", R"({"a","b";"c",#N/A})"},
      {R"(TEXTSPLIT("a,b;c",",",";",FALSE,0,"-"))", R"({"a","b";"c","-"})"},
      {R"(TEXTSPLIT("a,,b",","))", R"({"a","","b"})"},
      {R"(TEXTSPLIT("a,,b",",",,TRUE))", R"({"a","b"})"},
      {R"(TEXTSPLIT("a;;b",,";",TRUE))", R"({"a";"b"})"},
      {R"(TEXTSPLIT("a;;b",,";"))", R"({"a";"";"b"})"},
      {R"(TEXTSPLIT("abc",""))", "#VALUE!"},
      {R"(TEXTSPLIT("abc",,))", "#VALUE!"},
      {R"(TEXTSPLIT(",",",",,TRUE))", "#CALC!"},
      {R"(TEXTSPLIT("",","))", R"({""})"},
      {R"(TEXTSPLIT("abc",","))", R"({"abc"})"},
      {R"(TEXTSPLIT("aXbxc","x"))", R"({"aXb","c"})"},
      {R"(TEXTSPLIT("aXbxc","x",,,1))", R"({"a","b","c"})"},
      {R"(TEXTSPLIT("a","x",,,2))", "#VALUE!"},
      {R"(TEXTSPLIT("a,b",",",,"x"))", "#VALUE!"},
      {R"(TEXTSPLIT("a,b",#N/A,#REF!))", "#N/A"},
      {R"(TEXTSPLIT("1,2;3",",",";",FALSE,0,0))", R"({"1","2";"3",0})"},
      {R"(TEXTSPLIT("a b,c",{" ",","}))", R"({"a","b","c"})"},
      {R"(TEXTSPLIT("a,b;;c,d,e",",",";",TRUE))", R"({"a","b",#N/A;"c","d","e"})"},
      {R"(TEXTSPLIT("a,;b",",",";",TRUE))", R"({"a";"b"})"},  // a row left empty is dropped
  };
  expect_cases(cases);
}

}  // namespace
}  // namespace vorlane::functions
