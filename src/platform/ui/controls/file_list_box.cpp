// File list boxes: the files of the current directory that match a pattern.
#include <algorithm>
#include <string>
#include <vector>

#include "common/files.h"
#include "platform/ui.h"
#include "platform/ui/controls/look.h"
#include "platform/ui/painter.h"

namespace ludrix::ui {

FileListBox::FileListBox(Form& f, std::string name, int index, Frame* container)
    : ListBox(f, Kind::FileListBox, std::move(name), index, container) {
    sorted = true;
    try {
        refresh();
    } catch (const std::exception&) {
        // An unreadable directory leaves the list empty until the next refresh.
        clear();
    }
}

void FileListBox::setPattern(std::string_view p) {
    pattern_ = std::string(p);
    refresh();
}

// Several patterns may be given, separated by ";" ("*.prt;*.txt").
void FileListBox::refresh() {
    std::vector<std::string> names;
    std::string_view rest = pattern_;
    while (true) {
        const size_t semi = rest.find(';');
        std::string_view one = rest.substr(0, semi);
        while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
        while (!one.empty() && one.back() == ' ') one.remove_suffix(1);
        if (!one.empty())
            for (auto& n : files::list(one)) names.push_back(std::move(n));
        if (semi == std::string_view::npos) break;
        rest.remove_prefix(semi + 1);
    }
    std::stable_sort(names.begin(), names.end(), lessNoCase);
    names.erase(std::unique(names.begin(), names.end()), names.end());
    list_.assign(std::move(names));
    invalidate();
}

}  // namespace ludrix::ui
