// The input decoder: the same bytes give the same events however the terminal's reads cut
// them into chunks. The first four bytes of the input choose the chunk lengths (each byte
// modulo 16, plus 1, used in turn); the rest are the terminal's bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/ui/input_decoder.h"

namespace {

using ludrix::ui::Input;
using ludrix::ui::InputDecoder;

std::string describe(const Input& in) {
    if (const auto* k = std::get_if<ludrix::ui::KeyInput>(&in))
        return "key " + std::to_string(k->keyCode) + "/" + std::to_string(k->ch) + "/" +
               std::to_string(k->shift);
    if (const auto* m = std::get_if<ludrix::ui::MouseInput>(&in))
        return "mouse " + std::to_string(static_cast<int>(m->action)) + " " +
               std::to_string(m->row) + "," + std::to_string(m->col) + " b" +
               std::to_string(m->button) + " s" + std::to_string(m->shift) + " c" +
               std::to_string(m->clicks);
    if (const auto* r = std::get_if<ludrix::ui::ResizeInput>(&in))
        return "resize " + std::to_string(r->rows) + "x" + std::to_string(r->cols);
    return "paste " + std::get<ludrix::ui::PasteInput>(in).text;
}

void drain(InputDecoder& d, std::vector<std::string>& events) {
    while (auto in = d.next()) events.push_back(describe(*in));
}

// Feeds the chunks, taking the events after each; at the end the wait runs out.
std::vector<std::string> decode(std::string_view bytes, std::string_view lengths) {
    InputDecoder d;
    std::vector<std::string> events;
    std::size_t pos = 0, turn = 0;
    while (pos < bytes.size()) {
        std::size_t n = 1;
        if (!lengths.empty()) n = static_cast<uint8_t>(lengths[turn++ % lengths.size()]) % 16 + 1;
        if (lengths.empty()) n = bytes.size();
        n = std::min(n, bytes.size() - pos);
        d.feed(bytes.substr(pos, n));
        pos += n;
        drain(d, events);
    }
    d.timeout();
    drain(d, events);
    if (d.pending()) ludrix::fuzz::fail("bytes still pending after the timeout");
    return events;
}

std::string join(const std::vector<std::string>& events) {
    std::string s;
    for (const auto& e : events) s += e + "\n";
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const std::string_view all = ludrix::fuzz::asText(data, size);
    const std::string_view lengths = all.substr(0, 4), bytes = all.substr(4);
    const auto whole = decode(bytes, {});
    const auto chunked = decode(bytes, lengths);
    if (whole != chunked) {
        const std::string msg =
            "chunking changed the events:\nwhole:\n" + join(whole) + "chunked:\n" + join(chunked);
        ludrix::fuzz::fail(msg);
    }
    return 0;
}
