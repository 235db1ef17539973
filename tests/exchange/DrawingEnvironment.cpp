#include <gtest/gtest.h>

#include "exchange/InstallDrawingServices.h"

namespace {
// Every exchange test may draw, as the window's program does: the PDF
// report and the statistics report are installed once for the program,
// after main has made the application object.
class TDrawingEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallDrawingServices(); }
};

[[maybe_unused]] ::testing::Environment* const kDrawing = ::testing::AddGlobalTestEnvironment(new TDrawingEnvironment);
}  // namespace
