// The extractor on netlists written in the test as yosys writes them.
#include "design.h"

#include <gtest/gtest.h>

#include <string>

#include "extract.h"
#include "json.h"
#include "netlist.h"
#include "refusal.h"

namespace galfit {
namespace {

// A module with input a and output y between which CHAIN inverters run,
// the last one's output fed back to the first where LOOP is set.
std::string chain_netlist(int chain, bool loop) {
  std::string cells;
  for (int k = 0; k < chain; ++k) {
    int in = loop && k == 0 ? chain + 2 : k + 2;
    cells += std::string(k ? "," : "") + "\"c" + std::to_string(k) +
             "\":{\"type\":\"$_NOT_\",\"connections\":{\"A\":[" + std::to_string(in) + "],\"Y\":[" +
             std::to_string(k + 3) + "]}}";
  }
  return "{\"modules\":{\"chain\":{\"attributes\":{\"top\":\"1\"},\"ports\":{"
         "\"a\":{\"direction\":\"input\",\"bits\":[2]},"
         "\"y\":{\"direction\":\"output\",\"bits\":[" +
         std::to_string(chain + 2) + "]}},\"cells\":{" + cells + "}}}}";
}

// However long a chain of gates, the extractor follows it without
// recursing once a gate, and still finds a loop through it.
TEST(Extract, FollowsAChainOfGatesAsLongAsTheNetlist) {
  for (int chain : {1, 50000, 50001}) {
    Design d = extract_design(read_netlist(parse_json(chain_netlist(chain, false))));
    ASSERT_EQ(d.outputs.size(), 1u);
    EXPECT_EQ(d.outputs[0].value, Function::of_signal(0, chain % 2 == 1)) << chain;
  }
  try {
    extract_design(read_netlist(parse_json(chain_netlist(50000, true))));
    FAIL() << "a loop of 50000 gates was taken";
  } catch (const Refusal& refusal) {
    EXPECT_NE(std::string(refusal.what()).find("is a loop through"), std::string::npos)
        << refusal.what();
  }
}

}  // namespace
}  // namespace galfit
