/*
 * Checks the reports that the program writes, as JSON and as CSV, for a battle, for exact odds and
 * for a sweep. A battle is read and fought, its report goes through a C stream into a file of the
 * test folder, and the text read back is parsed and held against the JSON schema, the
 * documentation and the figures in memory. Schema and documentation are also compared with each
 * other, so a field added to a report has to appear in both. CSV columns are compared in order,
 * which makes the order of the documented tables binding.
 */
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "analysis/exactodds.h"
#include "analysis/sweep.h"
#include "battle/battle.h"
#include "random/battlerandom.h"
#include "results/interval.h"
#include "tests/battlefile.h"
#include "tests/recordingsink.h"
#include "tests/testutil.h"
#include "textio/csv.h"
#include "textio/reader.h"
#include "textio/report.h"

namespace {

using Json = nlohmann::json;

// The paths are joined by the compiler from adjacent literals, so the macros must expand to string
// literals.
const std::string kExample = SKIRMA_EXAMPLES "/skirmish.txt";
const std::string kDocs = SKIRMA_DOCS;

// A small validator for the part of JSON Schema that the report's schema uses: type,
// const, enum, minimum, maximum, properties, required, additionalProperties: false,
// items, oneOf and $ref to "#/$defs/...". Every other keyword fails the check, so that
// the schema cannot say more than this validator sees.
class CSchemaValidator {
public:
    explicit CSchemaValidator(Json schema) : root_(std::move(schema)) {}

    // What does not conform, one line each with its place in the document.
    std::vector<std::string> Validate(const Json& document) const
    {
        // Errors are gathered, not thrown, so one run shows all that was found. A place is a path
        // such as /races/0/groups/0, with indices from 0; it is empty for the document itself.
        std::vector<std::string> errors;
        Check(root_, document, "", errors);
        return errors;
    }

private:
    static bool HasType(const Json& value, const std::string& type)
    {
        // A type name that is not listed matches nothing, so a misspelt type in the schema shows
        // up as an error of the value.
        if (type == "object")
            return value.is_object();
        if (type == "array")
            return value.is_array();
        if (type == "string")
            return value.is_string();
        if (type == "number")
            return value.is_number();
        // JSON Schema counts a number without a fraction as an integer however it is written: 10.0
        // is one, 10.5 is not.
        if (type == "integer")
            return value.is_number_integer() ||
                   (value.is_number_float() && std::floor(value.get<double>()) == value.get<double>());
        if (type == "boolean")
            return value.is_boolean();
        if (type == "null")
            return value.is_null();
        return false;
    }

    const Json& Resolve(const Json& schema) const
    {
        // Works for references into the schema's own definitions: "#/$defs/x" gives the entry "x".
        // Another form, or a name that is not there, throws and so fails the test that asked.
        const std::string ref = schema.at("$ref");
        const std::string prefix = "#/$defs/";
        if (ref.rfind(prefix, 0) != 0)
            throw std::runtime_error("unsupported $ref " + ref);
        return root_.at("$defs").at(ref.substr(prefix.size()));
    }

    // Walks schema and value together and calls itself for references, members, items and
    // alternatives. Errors are appended to the caller's list. Most keywords are tested with
    // contains before they are read, because operator[] on a const Json requires the key to exist.
    void Check(const Json& schema, const Json& value, const std::string& at,
               std::vector<std::string>& errors) const
    {
        static const std::set<std::string> known = {
            "$schema", "$id",  "title",   "description", "$defs",      "$ref",     "type",
            "const",   "enum", "minimum", "maximum",     "properties", "required", "additionalProperties",
            "items",   "oneOf"};
        // Done before anything else, so that even a schema that is just a reference has its
        // keywords looked at.
        for (const auto& [keyword, ignored] : schema.items())
            if (known.count(keyword) == 0)
                errors.push_back(at + ": the schema uses '" + keyword + "', which this check does not know");
        // The reference stands for the whole schema: other keywords beside it are not applied.
        if (schema.contains("$ref")) {
            Check(Resolve(schema), value, at, errors);
            return;
        }
        if (schema.contains("type")) {
            const Json& type = schema["type"];
            bool matches = false;
            // The type may be one name or a list, such as ["number","null"]; a single name is
            // wrapped into a list so that one loop serves both.
            for (const Json& one : type.is_array() ? type : Json::array({type}))
                matches = matches || HasType(value, one.get<std::string>());
            if (!matches) {
                errors.push_back(at + ": " + value.dump() + " is not of type " + type.dump());
                // A value of the wrong type is not looked at further, so one mistake gives one
                // error and not a trail of them.
                return;
            }
        }
        if (schema.contains("const") && value != schema["const"])
            errors.push_back(at + ": " + value.dump() + " is not " + schema["const"].dump());
        if (schema.contains("enum") &&
            std::find(schema["enum"].begin(), schema["enum"].end(), value) == schema["enum"].end())
            errors.push_back(at + ": " + value.dump() + " is none of " + schema["enum"].dump());
        // Both bounds belong to the range. Values that are not numbers pass, which lets a field
        // that may be null have a minimum.
        if (value.is_number()) {
            if (schema.contains("minimum") && value.get<double>() < schema["minimum"].get<double>())
                errors.push_back(at + ": " + value.dump() + " is below " + schema["minimum"].dump());
            if (schema.contains("maximum") && value.get<double>() > schema["maximum"].get<double>())
                errors.push_back(at + ": " + value.dump() + " is above " + schema["maximum"].dump());
        }
        if (value.is_object()) {
            for (const Json& name : schema.value("required", Json::array()))
                if (!value.contains(name.get<std::string>()))
                    errors.push_back(at + ": the field " + name.dump() + " is missing");
            const Json properties = schema.value("properties", Json::object());
            // Goes through the members that are present; missing ones were dealt with by
            // "required". A member unknown to the schema is an error just where
            // additionalProperties is false. That keyword has to be a boolean here: value()
            // converts it to bool and throws on a schema object.
            for (const auto& [name, member] : value.items()) {
                if (properties.contains(name))
                    Check(properties[name], member, at + "/" + name, errors);
                else if (schema.value("additionalProperties", true) == false)
                    errors.push_back(at + ": the field \"" + name + "\" is not in the schema");
            }
        }
        if (value.is_array() && schema.contains("items"))
            for (std::size_t i = 0; i < value.size(); ++i)
                Check(schema["items"], value[i], at + "/" + std::to_string(i), errors);
        if (schema.contains("oneOf")) {
            std::vector<std::string> all;
            int matching = 0;
            for (const Json& branch : schema["oneOf"]) {
                // Each alternative gets its own list, so that the errors of those that do not fit
                // stay out of the result when exactly one fits.
                std::vector<std::string> branchErrors;
                Check(branch, value, at, branchErrors);
                matching += branchErrors.empty() ? 1 : 0;
                all.insert(all.end(), branchErrors.begin(), branchErrors.end());
            }
            // Two matches are as wrong as none. With none, the errors of all alternatives follow,
            // since there is no telling which one was meant.
            if (matching != 1) {
                errors.push_back(at + ": matches " + std::to_string(matching) +
                                 " of the alternatives, not one");
                if (matching == 0)
                    errors.insert(errors.end(), all.begin(), all.end());
            }
        }
    }

    Json root_;
};

Json ReadJson(const std::string& path)
{
    // A file that cannot be opened gives an empty stream, on which parse throws, so a wrong path
    // fails the test rather than yielding an empty document.
    std::ifstream in(path);
    return Json::parse(in);
}

const CSchemaValidator& Schema()
{
    // Parsed at the first call and kept until the program ends, so the tests share one validator
    // and the reference stays valid.
    static const CSchemaValidator validator(ReadJson(kDocs + "/report.schema.json"));
    return validator;
}

// Writes through the writer into a file of the test folder and returns what it wrote.
template <class Write> std::string Written(Write write)
{
    // The same file is overwritten by each call, so the text is returned as a string and no caller
    // goes back to the file. Binary mode keeps the line ends as they were written. The stream is
    // closed before the file is read, or the end of the text could still sit in its buffer.
    const std::string path = (TestDir() / "report.out").string();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    EXPECT_TRUE(write(out));
    std::fclose(out);
    return ReadTestFile(path);
}

std::string ReportOf(const CBattle& battle)
{
    return Written([&battle](std::FILE* out) { return WriteReport(battle, std::nullopt, out); });
}

std::string Errors(const std::vector<std::string>& errors)
{
    // Joined into one text so that a comparison with "" prints all the errors when it fails.
    std::string text;
    for (const std::string& error : errors)
        text += error + "\n";
    return text;
}

// The example battle, read, with the generator at its start.
class Report : public ::testing::Test {
protected:
    // Declared before the reference below, which is bound to the battle inside it. Each test gets
    // a file read anew, so battles fought in one do not count in another.
    CBattleFile file{kExample};
    CBattle& example = file.battle;
};

// The example's report conforms to the schema after battles and before any, when
// most figures are null; a report that leaves the schema fails the check.
TEST_F(Report, TheExampleConformsToTheSchema)
{
    // Before any battle there is nothing to average, and the report has null where a 0 would look
    // like a result.
    const Json none = Json::parse(ReportOf(example));
    EXPECT_EQ(Errors(Schema().Validate(none)), "");
    EXPECT_TRUE(none["races"][0]["survival"].is_null());
    EXPECT_TRUE(none["races"][0]["groups"][0]["percentiles"].is_null());

    for (int i = 0; i < 1000; ++i)
        example.Fight();
    const Json fought = Json::parse(ReportOf(example));
    EXPECT_EQ(Errors(Schema().Validate(fought)), "");

    // A copy, spoiled in three ways: a string in place of a number, a required field taken out,
    // and a field that the schema does not list. It shows that the validator can fail, without
    // which the empty results above would prove little.
    Json wrong = fought;
    wrong["races"][0]["groups"][0]["average"] = "11.6";
    wrong["races"][1]["groups"][0].erase("percentiles");
    wrong["lengths"]["median"] = 4;
    const std::string errors = Errors(Schema().Validate(wrong));
    // Each error is searched for with its place and line end, not compared as a whole, so their
    // order does not matter.
    for (const char* error : {"/races/0/groups/0/average: \"11.6\" is not of type [\"number\",\"null\"]\n",
                              "/races/1/groups/0: the field \"percentiles\" is missing\n",
                              "/lengths: the field \"median\" is not in the schema\n"})
        EXPECT_NE(errors.find(error), std::string::npos) << errors;
}

// The exact odds of a small battle conform to the schema; every distribution holds all
// the probability but the error bound.
TEST(ExactReport, ConformsToTheSchema)
{
    CBattleFile file(SKIRMA_TEST_DATA "/duel.txt");
    const CExactOdds odds = ComputeExactOdds(file.battle);
    // ASSERT, because the checks that follow need odds that were worked out to the end.
    ASSERT_TRUE(odds.Complete());
    const Json report =
        Json::parse(Written([&](std::FILE* out) { return WriteExactReport(file.battle, odds, out); }));
    EXPECT_EQ(Errors(Schema().Validate(report)), "");
    EXPECT_EQ(report["exact"], true);
    const double bound = report["errorBound"].get<double>();
    EXPECT_LE(bound, 1e-9);
    // Adds up a distribution. What is missing from 1 must be the reported error bound itself, so
    // sum and bound together give 1 within rounding.
    const auto mass = [](const Json& distribution) {
        double sum = 0;
        for (const Json& entry : distribution)
            sum += entry["probability"].get<double>();
        return sum;
    };
    EXPECT_NEAR(mass(report["lengths"]["distribution"]) + bound, 1, 1e-12);
    for (const Json& race : report["races"]) {
        EXPECT_NEAR(mass(race["shipsKept"]) + bound, 1, 1e-12) << race["name"];
        EXPECT_NEAR(mass(race["groups"][0]["distribution"]) + bound, 1, 1e-12) << race["name"];
        EXPECT_EQ(race["survival"]["low"], race["survival"]["probability"]);
    }

    // An entry of exact odds carries a probability; a count, as fought battles have, must not pass
    // beside it.
    Json counted = report;
    counted["races"][0]["groups"][0]["distribution"][0]["count"] = 1;
    EXPECT_NE(Errors(Schema().Validate(counted)), "");
}

// The rows of the tables in the section of the documentation under the heading: the
// first name in backquotes of each.
std::vector<std::string> DocumentedColumns(const std::string& heading)
{
    // Rows are returned in the order of the document. A line that begins with # ends the section
    // whatever its level, so the tables under a ### heading do not belong to the ## section above
    // it. A heading that is not found gives an empty list, so callers need a check that fails on
    // one.
    std::ifstream in(kDocs + "/report.md");
    std::vector<std::string> columns;
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("#", 0) == 0) {
            inSection = line == heading;
            continue;
        }
        if (inSection && line.rfind("| `", 0) == 0)
            columns.push_back(line.substr(3, line.find('`', 3) - 3));
    }
    return columns;
}

// Every field of the schema is documented, and every field documented is in the schema.
TEST_F(Report, TheDocumentationNamesEveryField)
{
    const std::string documentation = ReadTestFile(kDocs + "/report.md");
    std::set<std::string> fields;
    // A std::function because the lambda calls itself. It gathers the keys of each "properties"
    // object and then enters all members, definitions and alternatives included, so no reference
    // has to be followed.
    std::function<void(const Json&)> collect = [&](const Json& schema) {
        if (schema.is_object()) {
            if (schema.contains("properties") && schema["properties"].is_object())
                for (const auto& [name, member] : schema["properties"].items())
                    fields.insert(name);
            for (const auto& [keyword, member] : schema.items())
                collect(member);
        } else if (schema.is_array()) {
            for (const Json& member : schema)
                collect(member);
        }
    };
    collect(ReadJson(kDocs + "/report.schema.json"));
    // Guards against a schema that was not walked: with an empty set the loop below would pass
    // without checking anything.
    EXPECT_GT(fields.size(), 40u);
    for (const std::string& field : fields)
        EXPECT_NE(documentation.find("`" + field + "`"), std::string::npos) << field << " is not documented";
    for (const char* section :
         {"## Report of a battle", "## Exact odds of a battle", "## Report of a sweep"}) {
        const std::vector<std::string> documented = DocumentedColumns(section);
        // Likewise for the documentation: a renamed heading would give no rows and nothing to
        // compare.
        EXPECT_GT(documented.size(), 8u) << section;
        for (const std::string& field : documented)
            EXPECT_EQ(fields.count(field), 1u) << field << " is documented but not in the schema";
    }
}

std::vector<std::string> Lines(const std::string& text)
{
    // "a\nb\n" gives "a" and "b", and the start ends up at 4, the size of the text. Text behind
    // the last line feed would be left out, which the check reports. A carriage return would stay
    // in the line.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "the last line ends with a line feed";
    return lines;
}

std::vector<std::string> Cells(const std::string& line)
{
    // Starts with one cell, so a line has one cell more than it has commas and a trailing comma
    // gives an empty last cell. Quotes have no meaning here; it suits lines whose cells need none.
    std::vector<std::string> cells(1);
    for (const char c : line)
        if (c == ',')
            cells.emplace_back();
        else
            cells.back() += c;
    return cells;
}

TEST_F(Report, CsvColumnsAreTheDocumentedOnes)
{
    for (int i = 0; i < 20; ++i)
        example.Fight();
    const std::vector<std::string> rows =
        Lines(Written([this](std::FILE* out) { return WriteReportCsv(example, out); }));
    ASSERT_EQ(rows.size(), 11u) << "a heading and the ten groups";
    EXPECT_EQ(Cells(rows[0]), DocumentedColumns("### CSV of a battle"));
    EXPECT_EQ(Cells(rows[1]).size(), Cells(rows[0]).size());

    // The same figures as the JSON.
    const Json report = Json::parse(ReportOf(example));
    // Row 0 is the heading, so row 4 is the fourth group of the first race, which has index 3 in
    // the JSON.
    const std::vector<std::string> hauler = Cells(rows[4]);
    const Json& group = report["races"][0]["groups"][3];
    EXPECT_EQ(hauler[0], "Zorg");
    EXPECT_EQ(hauler[5], "Hauler");
    EXPECT_EQ(hauler[11], "COL");
    // Compared as text: both reports must write the number with the same digits.
    EXPECT_EQ(hauler[15], group["average"].dump());
    EXPECT_EQ(hauler[19], "") << "a Hauler fires no shot: no hit percentage";
    EXPECT_EQ(hauler[24], group["percentiles"]["p50"].dump());
    // Compared as a number, so here the value counts and not the way it is written.
    EXPECT_EQ(std::stod(hauler[26]), group["standardError"].get<double>());

    // Race 0, group 0, with 0 and then 10 ships, five battles for each value.
    CSweepRunner runner(example, {0, 0, SweepField::Ships, {0, 10}}, 5);
    runner.Run();
    const std::vector<std::string> sweep = Lines(Written(
        [&runner](std::FILE* out) { return WriteSweepReportCsv(runner.Sweep(), runner.Points(), out); }));
    ASSERT_EQ(sweep.size(), 21u) << "a heading and the ten groups of each value";
    EXPECT_EQ(Cells(sweep[0]), DocumentedColumns("### CSV of a sweep"));
    // Ten rows of the first value stand behind the heading, so row 11 is the first of the second
    // value, 10. The group of 0 ships has its row too.
    EXPECT_EQ(Cells(sweep[11])[0], "10");
    EXPECT_EQ(Cells(sweep[11])[1], "5");
}

TEST_F(Report, TheSweepReportConformsToTheSchema)
{
    CSweepRunner runner(example, {0, 1, SweepField::Shields, {1, 1.5}}, 20);
    runner.Run();
    const Json report = Json::parse(Written(
        [&](std::FILE* out) { return WriteSweepReport(example, runner.Sweep(), runner.Points(), out); }));
    EXPECT_EQ(Errors(Schema().Validate(report)), "");
    // The sweep names the group by its index 1, the report by its number counted from one, 2. The
    // order of the fields does not matter in this comparison.
    EXPECT_EQ(report["sweep"], Json::parse(R"({"race": "Zorg", "group": 2, "design": "Cruiser",
                                              "field": "shields", "values": [1.0, 1.5]})"));
    ASSERT_EQ(report["points"].size(), 2u);
    EXPECT_EQ(report["points"][1]["value"], 1.5);
    EXPECT_EQ(report["points"][1]["battles"], 20);
    const Json& zorg = report["points"][1]["races"][0];
    // Equal to the last bit: the number written must read back as the same double.
    EXPECT_EQ(zorg["survival"]["probability"], runner.Points()[1].races[0].survival.probability);
    EXPECT_EQ(zorg["groups"][1]["percentiles"]["p50"], runner.Points()[1].races[0].groups[1].p50);
}

// Two races at peace: nothing is fought, so every battle ends with every ship left.
TEST(ReportFigures, ABattleOfKnownOutcome)
{
    // Peace is stated in both directions because a row sets one and races start at war with each
    // other.
    const std::string file = WriteTestFile("peace.txt", "At War\nZorg Peace Xan\nXan Peace Zorg\n\n"
                                                        "Zorg Ship Types\nDrone 1 0 0 1 0\n\n"
                                                        "Xan Ship Types\nGun 1 1 1 1 0\n\n"
                                                        "Zorg Groups\n10 Drone 1 0 1 1 - 0\n\n"
                                                        "Xan Groups\n3 Gun 1 1 1 1 - 0\n");
    CBattleFile peace(file);
    CBattle& battle = peace.battle;
    for (int i = 0; i < 4; ++i)
        battle.Fight();
    const Json report = Json::parse(ReportOf(battle));
    EXPECT_EQ(report["battles"], 4);
    // A battle in which nobody can fire still has a length of 1, not 0.
    EXPECT_EQ(report["lengths"], Json::parse(R"({"average": 1.0, "shortest": 1, "longest": 1,
                                                "distribution": [{"value": 1, "count": 4}]})"));
    const Json& zorg = report["races"][0];
    EXPECT_EQ(zorg["survival"]["probability"], 1.0);
    // Four of four survived: the upper end of the interval is 1, while the lower stays below it,
    // since four battles are few.
    EXPECT_EQ(zorg["survival"]["low"], WilsonInterval(4, 4).low);
    EXPECT_EQ(zorg["survival"]["high"], 1.0);
    EXPECT_EQ(zorg["shipsKept"], Json::parse(R"([{"value": 10, "count": 4}])"));
    const Json& drones = zorg["groups"][0];
    EXPECT_EQ(drones["average"], 10.0);
    EXPECT_EQ(drones["battles"], 4);
    EXPECT_EQ(drones["percentiles"], Json::parse(R"({"p5": 10, "p50": 10, "p95": 10})"));
    // Four equal results have no spread. The error is then a true 0, unlike the two percentages
    // below, which are null because there were no shots to divide by.
    EXPECT_EQ(drones["standardError"], 0.0);
    EXPECT_TRUE(drones["hitPercent"].is_null()) << "no shot fired";
    EXPECT_TRUE(drones["shieldPercent"].is_null());
    EXPECT_EQ(drones["distribution"], Json::parse(R"([{"value": 10, "count": 4}])"));
}

TEST(ReportText, NamesAndCells)
{
    // A name that is not UTF-8 is written, not refused.
    CRecordingMessageSink sink;
    CBattleRandom random;
    CBattle battle(random);
    battle.AddRace("Z\xe9rg", sink);
    const Json report = Json::parse(ReportOf(battle));
    EXPECT_EQ(report["races"][0]["name"], "Z\xef\xbf\xbdrg");

    // Both reports write names in UTF-8, every longest start of a sequence that is not
    // well formed as one U+FFFD: Latin-1, a cut sequence, overlong forms, a surrogate.
    const std::string names[] = {"Z\xe9rg",       "X\xe2\x82",        "\xc0\xaf\xe0\x80\xaf",
                                 "\xed\xa0\x80!", "\xf4\x90\x80\x80", "ok\xf0\x9f\x9a\x80"};
    // The two writers are held against each other here, not against a fixed text. By the rule
    // above, the cut sequence in the second name gives one mark and the overlong bytes in the
    // third give five, while the last name is well formed and stays as it is.
    for (const std::string& name : names) {
        // A battle of its own for each name, so that the race has index 0 and the group is the
        // first row of the CSV.
        CBattleRandom random;
        CBattle named(random);
        named.AddRace(name, sink);
        named.AddShipType({"Drone", name, 1, 0, 0, 1, 0});
        named.CreateGroup(0, {1, "Drone", 1, 0, 1, 0, std::nullopt, 0}, sink);
        const std::string json = Json::parse(ReportOf(named))["races"][0]["name"];
        const std::string csv = Written([&named](std::FILE* out) { return WriteReportCsv(named, out); });
        // The text between the first line feed and the next comma, which is the race name of the
        // first group. It works because none of the names holds a comma or a quote.
        const std::string firstCell =
            csv.substr(csv.find('\n') + 1, csv.find(',', csv.find('\n')) - csv.find('\n') - 1);
        EXPECT_EQ(firstCell, json) << testing::PrintToString(name);
    }
    EXPECT_EQ(Json::parse(ReportOf(battle))["races"][0]["name"], "Z\xef\xbf\xbdrg");

    // A cell with a comma, a quote or a line feed is quoted, and quotes inside it are doubled. NaN
    // gives an empty cell, like Empty, and the last one shows as a trailing comma: nine cells,
    // eight commas between them.
    CCsvRow row;
    row.Text("plain").Text("a,b").Text("say \"so\"").Text("two\nlines");
    row.Number(0.1).Number(1e300).Number(std::nan("")).Number(std::int64_t{-3}).Empty();
    // Written expects the writer to report success, so the lambda answers true itself once the row
    // is out.
    EXPECT_EQ(Written([&row](std::FILE* out) {
                  row.Write(out);
                  return true;
              }),
              "plain,\"a,b\",\"say \"\"so\"\"\",\"two\nlines\",0.1,1e+300,,-3,\n");
}

} // namespace
