#pragma once

#include "controls/pages/vhXPageControl.h"

// The page control of the report-search dialog: the system's page control under its own name.
class TvhPageControl : public TvhXPageControl {
    Q_OBJECT

public:
    using TvhXPageControl::TvhXPageControl;
};
