#pragma once

#include <QString>
#include <functional>

namespace vhtest {

// Runs what in a child process of this one and gives back the text it returned, or in angle brackets why there
// is none ("<no pipe>", "<no child>", "<the child ended badly>").
QString InChild(const std::function<QString()>& what);

// Runs work in a child process as the ordinary user 65534, without supplementary groups, and gives back the text
// it returned, or "<not the other user>" where the child could not become that user.
QString AsOtherUser(const std::function<QString()>& work);

} // namespace vhtest
