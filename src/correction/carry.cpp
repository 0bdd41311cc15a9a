#include "correction/carry.h"

#include <cstring>

#include "common/numbers.h"
#include "database/records.h"
#include "processing/run_core.h"

namespace ludrix::correction {
namespace {

// One element of a field: its bytes in a packed record.
struct Element {
    const store::Field* field;
    int index;  // within an array, from 0
    int offset;
    int size;
};

std::vector<Element> elementsOf(const store::Layout& layout) {
    std::vector<Element> elements;
    for (const store::Field& f : layout.fields) {
        const int size = f.type == store::FieldType::Text ? f.textLength : f.size() / f.count;
        const int count = f.type == store::FieldType::Text ? 1 : f.count;
        for (int i = 0; i < count; ++i) elements.push_back({&f, i, f.offset + i * size, size});
    }
    return elements;
}

std::string_view bytesAt(const std::string& record, const Element& e) {
    return std::string_view(record).substr(static_cast<std::size_t>(e.offset),
                                           static_cast<std::size_t>(e.size));
}

// An element's value as the program shows it: a number without its leading blank, a text
// without its padding.
std::string shown(const std::string& record, const Element& e) {
    const std::string_view b = bytesAt(record, e);
    switch (e.field->type) {
        case store::FieldType::Int16: {
            int16_t v;
            std::memcpy(&v, b.data(), sizeof v);
            return std::to_string(v);
        }
        case store::FieldType::Double: {
            double v;
            std::memcpy(&v, b.data(), sizeof v);
            const std::string s = str(v);
            return s.starts_with(' ') ? s.substr(1) : s;
        }
        case store::FieldType::Text:
            break;
    }
    const std::size_t end = b.find_last_not_of(' ');
    return std::string(b.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

std::string elementName(const Element& e) {
    return e.field->count > 1 ? e.field->name + " " + std::to_string(e.index + 1) : e.field->name;
}

// The record's name, for what the correction says of it.
std::string nameOf(const std::string& record, const std::vector<Element>& elements) {
    for (const Element& e : elements) {
        if (e.field->name == "Name") return shown(record, e);
    }
    return "the settings";
}

// One record set by hand: each element the edit changed keeps its value, the others take
// the replay's.
std::string merged(const std::string& replayed, const std::string& base, const std::string& edited,
                   char kind, int id, const std::vector<Element>& elements,
                   std::vector<KeptEdit>& kept) {
    std::string out = replayed;
    for (const Element& e : elements) {
        const std::string_view was = bytesAt(base, e), now = bytesAt(edited, e);
        if (was == now) continue;
        out.replace(static_cast<std::size_t>(e.offset), static_cast<std::size_t>(e.size), now);
        const std::string_view replay = bytesAt(replayed, e);
        if (replay != was && replay != now) {
            kept.push_back({kind, id, nameOf(edited, elements), elementName(e), shown(edited, e),
                            shown(replayed, e)});
        }
    }
    return out;
}

// The week cleared on a team record, as its next run clears it.
std::string weekCleared(const std::string& record) {
    db::TeamRecord t;
    db::unpack({reinterpret_cast<const uint8_t*>(record.data()), record.size()}, t);
    processing::clearWeek(t);
    std::string out(record.size(), '\0');
    db::pack(t, {reinterpret_cast<uint8_t*>(out.data()), out.size()});
    return out;
}

// A kind of record of the edited league: each that the replay changed takes the replay's
// fields but those edited by hand.
void carryRecords(const std::map<int, std::string>& replayed,
                  const std::map<int, std::string>& base, std::map<int, std::string>& edited,
                  char kind, const store::Layout& layout, bool clearWeek,
                  std::vector<KeptEdit>& kept) {
    const std::vector<Element> elements = elementsOf(layout);
    for (auto& [id, record] : edited) {
        const auto b = base.find(id);
        const auto r = replayed.find(id);
        if (b == base.end() || r == replayed.end()) continue;  // added by hand
        if (clearWeek) {
            const std::string was = weekCleared(b->second), replay = weekCleared(r->second);
            if (replay != was) record = merged(replay, was, record, kind, id, elements, kept);
        } else if (r->second != b->second) {
            record = merged(r->second, b->second, record, kind, id, elements, kept);
        }
    }
}

}  // namespace

Carried carryOver(const history::LeagueRecords& replayed, const history::LeagueRecords& base,
                  history::LeagueRecords edited, Next next) {
    Carried c;
    for (const history::RecordKind& kind : history::recordKinds()) {
        if (kind.type == 'R') continue;  // the cards are the edited league's own
        carryRecords(replayed.*kind.records, base.*kind.records, edited.*kind.records, kind.type,
                     kind.layout, kind.type == 'T' && next == Next::Set, c.kept);
    }
    const auto one = [](const std::string& r) {
        return r.empty() ? std::map<int, std::string>{} : std::map<int, std::string>{{0, r}};
    };
    std::map<int, std::string> config = one(edited.config);
    carryRecords(one(replayed.config), one(base.config), config, 'X',
                 db::layoutOf<db::ConfigRecord>(), false, c.kept);
    edited.config = config.empty() ? std::string() : config.begin()->second;
    c.league = std::move(edited);
    return c;
}

}  // namespace ludrix::correction
