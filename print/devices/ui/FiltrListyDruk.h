#pragma once

// Fills the browse window's filter printout hooks: the active filter's lines go into a line-report
// description and into a marked-up text object printed above a list's table.
void InstallBrowseFilterPrint();
