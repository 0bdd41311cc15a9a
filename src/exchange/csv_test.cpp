/*
 * Checks the writer and the reader apart, then against each other. Tables of cases give the exact
 * bytes written, the records and starting lines read, and the line and reason of each refusal; the
 * round trip feeds written records back to the parser. Each failing table case prints its text, so
 * that it can be told from its neighbours.
 */
#include "exchange/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ludrix::csv {
namespace {

TEST(Csv, AFieldIsQuotedOnlyWhenItMustBe) {
    struct Case {
        const char* text;
        const char* written;
    } cases[] = {
        {"Adams", "Adams"},
        {"", ""},
        {" padded ", " padded "},
        {"Smith, Jo", "\"Smith, Jo\""},
        {"Jo \"Ace\" Smith", "\"Jo \"\"Ace\"\" Smith\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"line\nfeed", "\"line\nfeed\""},
        {"cr\ronly", "\"cr\ronly\""},
        {"\"", "\"\"\"\""},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"Pine; Hills", "\"Pine; Hills\""},  // a spreadsheet may split at semicolons
        {"tab\there", "\"tab\there\""},      // or at tabs
    };
    for (const Case& c : cases) EXPECT_EQ(field(c.text), c.written) << c.text;
    const std::vector<std::string> fields = {"1", "Smith, Jo", ""};
    // The empty last field shows only as the comma before it, and the record still ends with CR
    // LF.
    EXPECT_EQ(record(fields), "1,\"Smith, Jo\",\r\n");
}

TEST(Csv, RecordsAreReadWithTheLineEachStartsOn) {
    struct Case {
        const char* text;
        std::vector<Record> records;
    } cases[] = {
        {"", {}},
        {"a,b\r\nc,d\r\n", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
        {"a,b\nc,d", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
        {"a\rb\r", {{1, {"a"}}, {2, {"b"}}}},
        {"a,,\r\n", {{1, {"a", "", ""}}}},
        {"\r\nx\r\n", {{1, {""}}, {2, {"x"}}}},
        {"\"Smith, Jo\",\"say \"\"hi\"\"\"\r\n", {{1, {"Smith, Jo", "say \"hi\""}}}},
        {"\"two\r\nlines\",x\r\nnext\r\n", {{1, {"two\r\nlines", "x"}}, {3, {"next"}}}},
        {"\"a\nb\rc\",x\nnext", {{1, {"a\nb\rc", "x"}}, {4, {"next"}}}},
        {"\"\",\"\"", {{1, {"", ""}}}},
    };
    for (const Case& c : cases) {
        const std::vector<Record> got = parse(c.text);
        // The loop below indexes both lists by the same position, so a differing count has to end
        // the test here.
        ASSERT_EQ(got.size(), c.records.size()) << c.text;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].line, c.records[i].line) << c.text;
            EXPECT_EQ(got[i].fields, c.records[i].fields) << c.text;
        }
    }
}

// The other separators of spreadsheet files: the comma is then a character of its field.
TEST(Csv, SemicolonsOrTabsSeparateTheFieldsWhenSaid) {
    const std::vector<Record> semi = parse("Name;Handicap\r\n\"Smith; Jo\";11,5\r\n", ';');
    ASSERT_EQ(semi.size(), 2u);
    EXPECT_EQ(semi[1].fields, (std::vector<std::string>{"Smith; Jo", "11,5"}));
    const std::vector<Record> tabs = parse("Name\tTeam\nSmith, Jo\t3\n", '\t');
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[1].fields, (std::vector<std::string>{"Smith, Jo", "3"}));
}

TEST(Csv, WhatWasWrittenReadsBackTheSame) {
    const std::vector<std::string> fields = {"Smith, Jo", "a \"b\"", "x\r\ny", "", "\n", "plain"};
    // Two records joined show that the end of the first is found even though its fields hold line
    // breaks of their own.
    const std::vector<Record> back = parse(record(fields) + record(fields));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].fields, fields);
    EXPECT_EQ(back[1].fields, fields);
    EXPECT_EQ(back[1].line, 4);  // two line breaks inside the first record
}

TEST(Csv, MalformedTextIsRefusedWithItsLine) {
    struct Case {
        const char* text;
        int line;
        const char* reason;
    } cases[] = {
        {"a,b\r\nc\"d\r\n", 2, "a quote inside a field that does not start with one"},
        {"a\r\n\"open,b\r\nmore\r\n", 2, "a quoted field that is never closed"},
        {"a\r\n\"x\r\ny\"z,b\r\n", 3, "text after the closing quote of a field"},
        {"\"x\" ,b", 1, "text after the closing quote of a field"},
    };
    for (const Case& c : cases) {
        try {
            parse(c.text);
            // Reached only if parse() returns; without it, text wrongly accepted would pass
            // unnoticed.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const FormatError& e) {
            EXPECT_EQ(e.line(), c.line) << c.text;
            EXPECT_STREQ(e.what(), c.reason) << c.text;
        }
    }
}

}  // namespace
}  // namespace ludrix::csv
