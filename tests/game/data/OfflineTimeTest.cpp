// The saved offline moment and the earnings counted from it.
#include "game/data/Constants.h"
#include "game/data/LevelDataFixture.h"
#include "platform/core/Log.h"

namespace {

class OfflineTimeTest : public LevelDataTest {
 protected:
  // Writes the text directly, past SavedProgress, so a test can plant moments that the game itself
  // would not record.
  void SaveMoment(std::int64_t fileTime) { BinaryPrefs::SetString(Constants::OfflineTime, std::to_string(fileTime)); }
  // The fallback text cannot be mistaken for a stored number, so a missing key shows up in a
  // comparison.
  std::string StoredText() { return BinaryPrefs::GetString(Constants::OfflineTime, "<absent>"); }
};

TEST_F(OfflineTimeTest, FirstStartStoresNowAndOffersNothing) {
  auto* account = AddAccount();
  // Asking for the earnings is enough to store the present moment when none is saved. The span is
  // then zero, and counting starts from here.
  EXPECT_EQ(account->definition.OfflineEarnings(), 0);
  EXPECT_EQ(StoredText(), std::to_string(kStart));
  EXPECT_EQ(account->OfflineTime(), kStart);
}

TEST_F(OfflineTimeTest, TextThatIsNotANumberRestartsTheCountAndIsLogged) {
  // The whole text must be a number that fits 64 bits: trailing letters, a leading space, an
  // exponent, a lone minus sign and a value too large are each refused.
  for (const char* bad : {"yesterday", "12a", " 5", "1e9", "-", "99999999999999999999"}) {
    BinaryPrefs::SetString(Constants::OfflineTime, bad);
    LogCapture cap;
    SavedProgress p;
    EXPECT_EQ(p.OfflineTime(), kStart) << bad;
    EXPECT_EQ(StoredText(), std::to_string(kStart)) << bad;
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "not a decimal number")) << bad;
  }
  // A well-formed moment is returned unchanged, so the repair does not touch good data.
  SaveMoment(kStart - 2 * kHour);
  SavedProgress p;
  EXPECT_EQ(p.OfflineTime(), kStart - 2 * kHour);
}

TEST_F(OfflineTimeTest, EarningsByTimeAwayAndLevel) {
  struct Case {
    // Coins are hours · 50 · (1 + 0.1 · level), cut to whole coins. At level 0 a coin takes 72 s,
    // so 71 s gives 0.99 and pays nothing; 30 h counts as 24 h, so level 2 pays 24 · 60 = 1440.
    std::int64_t away;
    int offlineLevel, coins;
  } cases[] = {
      {2 * kHour, 0, 100},
      {30 * kHour, 0, 1200},  // 24 h at most
      {30 * kHour, 2, 1440},  // 60 an hour
      {71 * OfflineClock::kTicksPerSecond, 0, 0},
      {72 * OfflineClock::kTicksPerSecond, 0, 1},
      {0, 0, 0},
      {-3 * kHour, 0, 0},  // clock set back
  };
  IncrementalDefinition def;
  for (const auto& c : cases)
    EXPECT_EQ(def.OfflineEarningsBetween(kStart - c.away, kStart, c.offlineLevel), c.coins)
        << c.away / OfflineClock::kTicksPerSecond << " s at level " << c.offlineLevel;
  // A corrupt moment at the far end of the range is capped, not overflowed.
  EXPECT_EQ(def.OfflineEarningsBetween(INT64_MIN, kStart, 0), 1200);
}

TEST_F(OfflineTimeTest, ClaimAfterTwoHoursPaysAndStoresTheClaimMoment) {
  SaveMoment(kStart - 2 * kHour);
  auto* account = AddAccount();
  // Looking at the offer does not use it up; the claim below still pays the full 100.
  EXPECT_EQ(account->definition.OfflineEarnings(), 100);
  EXPECT_EQ(account->ClaimOfflineEarnins(1), 100.0f);
  EXPECT_EQ(account->Coins(), 100.0f);
  EXPECT_EQ(BinaryPrefs::GetInt(Constants::Coins, 0), 100);
  // The moment moves to the claim time together with the payment. If it stayed, the same two hours
  // could be claimed again.
  EXPECT_EQ(StoredText(), std::to_string(kStart));
  // A second claim at once recomputes from the claim moment: nothing.
  EXPECT_EQ(account->ClaimOfflineEarnins(1), 0.0f);
  EXPECT_EQ(account->Coins(), 100.0f);
}

TEST_F(OfflineTimeTest, ClaimMultipliesAndBelowOneCoinChangesNothing) {
  SaveMoment(kStart - 2 * kHour);
  auto* account = AddAccount();
  // The factor applies to the 100 coins earned in two hours.
  EXPECT_EQ(account->ClaimOfflineEarnins(3), 300.0f);
  EXPECT_EQ(account->Coins(), 300.0f);
  // Just under the 72 s that one coin takes at level 0. Because nothing is paid, the moment stays
  // put and these seconds count towards the next claim; resetting it would lose them.
  now += 71 * OfflineClock::kTicksPerSecond;
  EXPECT_EQ(account->ClaimOfflineEarnins(1), 0.0f);
  EXPECT_EQ(StoredText(), std::to_string(kStart)) << "the moment keeps counting";
}

TEST_F(OfflineTimeTest, ClockSetBackOffersNothingAndNeverMovesTheMomentBack) {
  SaveMoment(kStart + 5 * kHour);  // saved "in the future": the clock was set back
  auto* account = AddAccount();
  EXPECT_EQ(account->definition.OfflineEarnings(), 0);
  // The fake ignores the 0 and records the present clock, which is five hours before the saved
  // moment. The later moment is kept.
  account->SetOfflineTime(0);
  EXPECT_EQ(StoredText(), std::to_string(kStart + 5 * kHour));
  // Seven hours less the saved five leaves two hours, so 100 coins. Had the moment moved back to
  // the start, it would be 350.
  now = kStart + 7 * kHour;  // the clock passes the moment again
  EXPECT_EQ(account->definition.OfflineEarnings(), 100);
}

}  // namespace
