/*
 * Shows the help window on a headless screen, presses Tab and then Return, and prints the screen
 * as UTF-8 after each key, with no expectation checked.
 */
#include <gtest/gtest.h>
#include <iostream>
#include "helpf/help_main_form.h"
#include "common/cp437.h"
#include "platform/ui/headless.h"
#include "testing/temp_dir.h"
namespace ludrix {
TEST(View, Show) {
    testing::TempDir dir;
    ui::Harness h;
    HelpSystem help(h.rt);
    frmHelpMain f(h.rt, help);
    f.show();
    h.press(ui::key::Tab);
    h.runUntilIdle();
    for (auto& r : h.screenText()) std::cout << cp437::toUtf8(r) << "\n";
    h.press(ui::key::Return);
    h.runUntilIdle();
    for (auto& r : h.screenText()) std::cout << cp437::toUtf8(r) << "\n";
}
}
