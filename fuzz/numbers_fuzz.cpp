// The number and text conventions on any text: val, str and their round trip, format and
// print-using templates, and the PC character set conversions. The first byte chooses the
// check; the rest is its text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/cp437.h"
#include "common/numbers.h"
#include "common/print_using.h"
#include "fuzz_support.h"

namespace {

using namespace ludrix;

// A number as text reads back as a number whose text reads back as that same number. The
// text of a double is cut to 16 digits, so two doubles may share one text and the number
// read back may show in fewer digits than the first: one step of rounding, never more.
template <class T>
void roundTrip(T v) {
    if (!std::isfinite(v)) return;
    const std::string s = str(v);
    if (s.empty() || (s[0] != ' ' && s[0] != '-')) fuzz::fail("str without its sign place: " + s);
    const T back = static_cast<T>(val(s));
    if (!std::isfinite(back)) fuzz::fail("str(" + s + ") reads back as infinity");
    const std::string shown = str(back);
    if (static_cast<T>(val(shown)) != back) {
        fuzz::fail("val(\"" + shown + "\") does not give back the number shown as it");
    }
}

void numbersOfText(std::string_view text) {
    const double v = val(text);
    if (std::isnan(v)) fuzz::fail("val gave NaN for \"" + std::string(text) + "\"");
    roundTrip(v);
    roundTrip(static_cast<float>(v));
    if (const auto i = toInt16(v)) roundTrip(static_cast<int>(*i));
    (void)roundHalfEven(v);
    (void)listForm(v);
}

void numbersOfBits(std::string_view bytes) {
    double d = 0;
    float f = 0;
    std::memcpy(&d, bytes.data(), std::min(bytes.size(), sizeof d));
    std::memcpy(&f, bytes.data(), std::min(bytes.size(), sizeof f));
    roundTrip(d);
    roundTrip(f);
    if (std::isfinite(d)) {
        (void)toInt16(d);
        try {
            (void)format(d, "00000");
            (void)format(d, "##0%");
        } catch (const std::invalid_argument&) {
            fuzz::fail("format refused one of its own patterns");
        }
    }
}

// Template, then values separated by NUL: a value that val reads whole is a number.
void printTemplate(std::string_view bytes) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= bytes.size(); ++i)
        if (i == bytes.size() || bytes[i] == '\0') {
            parts.push_back(bytes.substr(start, i - start));
            start = i + 1;
        }
    std::vector<PrintValue> values;
    for (std::size_t i = 1; i < parts.size() && values.size() < 16; ++i) {
        const std::string_view p = parts[i];
        if (!p.empty() && p[0] == '$')
            values.emplace_back(std::string(p.substr(1)));
        else
            values.emplace_back(val(p));
    }
    const std::string_view tmpl = parts[0].substr(0, 200);
    try {
        (void)printUsing(tmpl, values);
    } catch (const std::invalid_argument&) {
    }
    const double v = values.empty() || !std::holds_alternative<double>(values[0])
                         ? 0
                         : std::get<double>(values[0]);
    try {
        (void)format(v, tmpl.substr(0, 40));
    } catch (const std::invalid_argument&) {
    }
}

void characters(std::string_view bytes) {
    const std::string utf8 = cp437::toUtf8(bytes);
    if (!cp437::isValidUtf8(utf8)) fuzz::fail("toUtf8 wrote malformed UTF-8");
    if (cp437::fromUtf8(utf8) != bytes) fuzz::fail("PC text does not survive UTF-8");
    const std::string pc = cp437::fromUtf8(bytes);
    if (pc.size() > bytes.size()) fuzz::fail("fromUtf8 made more characters than bytes");
    const std::string file = cp437::decodeFileText(bytes);
    if (cp437::isValidUtf8(bytes) && file.size() > bytes.size())
        fuzz::fail("decodeFileText made more characters than bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest = fuzz::asText(data + 1, size - 1);
    switch (data[0] % 4) {
        case 0:
            numbersOfText(rest);
            break;
        case 1:
            numbersOfBits(rest);
            break;
        case 2:
            printTemplate(rest);
            break;
        default:
            characters(rest);
            break;
    }
    return 0;
}
