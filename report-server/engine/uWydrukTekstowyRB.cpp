#include "report-server/engine/uWydrukTekstowyRB.h"

namespace {

// A text page when the report gives none: characters per line, lines per page.
constexpr int32_t DefaultWidth = 120;
constexpr int32_t DefaultHeight = 66;

} // namespace

TWydrukTekstowyRB::TWydrukTekstowyRB(const TvhIntf<iTvhReport>& aRaport) : FRaport(aRaport)
{
    FRaport->SetTextPageCallback([this] { return TextPage(); });
}

TWydrukTekstowyRB::~TWydrukTekstowyRB()
{
    // The report may outlive this object.
    FRaport->SetTextPageCallback(TvhTextPageCallback());
}

bool TWydrukTekstowyRB::DrukujTXT(bool) { return false; }

QVariant TWydrukTekstowyRB::TextPage()
{
    if (!FRaport->TextOutputRunning())
        return false;
    int32_t width = 0;
    int32_t height = 0;
    if (!FRaport->GetTextPageSize(width, height)) {
        width = DefaultWidth;
        height = DefaultHeight;
    }
    return FRaport->TextPageAnswer(width, height);
}
