# Two folders, high above low (see ../includes.cmake).
set(LUDRIX_KNOWN "low;high")
set("owner_low" "low")
set("links_low" "low")
set("owner_high" "high")
set("links_high" "high;low")
set(test_links "")
