// Taking objects away never allocates: the registry's list of free slots has room for every
// slot there is, however many objects go at once (a whole screen of them, or the scene).
#include <gtest/gtest.h>

#include <vector>

#include "AllocCounter.h"
#include "platform/core/Handle.h"

namespace jk::testing {
namespace {

TEST(RegistryTest, ObjectsGoingAndComingBackAllocateNothingOnceTheirSlotsExist) {
  std::vector<ObjectId> ids;
  ids.reserve(5000);
  for (int i = 0; i < 5000; ++i) ids.push_back(ObjectRegistry::Register(nullptr));
  for (int round = 0; round < 2; ++round) {
    uint64_t before = bench::ThreadAllocationCount();
    for (ObjectId id : ids) ObjectRegistry::Unregister(id);
    EXPECT_EQ(bench::ThreadAllocationCount() - before, 0u) << "taking 5000 away, round " << round;
    before = bench::ThreadAllocationCount();
    for (ObjectId& id : ids) id = ObjectRegistry::Register(nullptr);
    EXPECT_EQ(bench::ThreadAllocationCount() - before, 0u) << "5000 back in their slots, round " << round;
  }
  for (ObjectId id : ids) ObjectRegistry::Unregister(id);
}

}  // namespace
}  // namespace jk::testing
