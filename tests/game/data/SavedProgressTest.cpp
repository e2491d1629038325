// Saved progress: defaults of a first start and the repair of bad values.
#include "game/data/SavedProgress.h"

#include "game/data/Constants.h"
#include "game/data/LevelDataFixture.h"

namespace {

class SavedProgressTest : public LevelDataTest {};

TEST_F(SavedProgressTest, FirstStartReadsDefaultsAndStoresLevelOne) {
  SavedProgress p;
  // Constructing the object writes nothing; the first read of the level does.
  EXPECT_FALSE(BinaryPrefs::HasKey(Constants::CurrentLevel));
  EXPECT_EQ(p.CurrentLevel(), 1);
  // The fallback of -9 differs from the default of 1, so the check passes only if the key was
  // really written.
  EXPECT_EQ(BinaryPrefs::GetInt(Constants::CurrentLevel, -9), 1);
  EXPECT_EQ(p.CurrentProgression(), 0);
  EXPECT_EQ(p.HighScore(), 0);
  EXPECT_EQ(p.AccuracyLevel(), 0);
  EXPECT_EQ(p.CoinsLevel(), 0);
  EXPECT_EQ(p.OfflineLevel(), 0);
  EXPECT_EQ(p.Coins(), 0.0f);
}

TEST_F(SavedProgressTest, BadStoredValuesAreRepairedAndWrittenBack) {
  struct Case {
    const std::string* key;
    int stored, read;
    // A pointer to the getter lets one loop check every integer field. The rows storing 7 and 3
    // are valid and must come back unchanged.
    int (SavedProgress::*get)();
  } cases[] = {
      {&Constants::CurrentLevel, -5, 1, &SavedProgress::CurrentLevel},
      {&Constants::CurrentLevel, 0, 1, &SavedProgress::CurrentLevel},
      {&Constants::CurrentLevel, 7, 7, &SavedProgress::CurrentLevel},
      {&Constants::CurrentProgression, -1, 0, &SavedProgress::CurrentProgression},
      {&Constants::HighScore, -40, 0, &SavedProgress::HighScore},
      {&Constants::AccuracyLevel, -2, 0, &SavedProgress::AccuracyLevel},
      {&Constants::CoinsLevel, -1, 0, &SavedProgress::CoinsLevel},
      {&Constants::OfflineLevel, 3, 3, &SavedProgress::OfflineLevel},
  };
  for (const auto& c : cases) {
    BinaryPrefs::SetInt(*c.key, c.stored);
    // A new object for each row, so nothing read for an earlier row can answer for this one.
    SavedProgress p;
    EXPECT_EQ((p.*c.get)(), c.read) << *c.key << " stored " << c.stored;
    // Reads the store itself: the repaired value must be saved, not merely returned.
    EXPECT_EQ(BinaryPrefs::GetInt(*c.key, -99), c.read) << *c.key;
  }
  // Coins are checked apart from the table because their getter returns a float and does not fit
  // its pointer type.
  BinaryPrefs::SetInt(Constants::Coins, -3);
  SavedProgress p;
  EXPECT_EQ(p.Coins(), 0.0f);
  EXPECT_EQ(BinaryPrefs::GetInt(Constants::Coins, -99), 0);
}

TEST_F(SavedProgressTest, LevelsReadTheStoreAfreshButCoinsKeepTheirCopy) {
  SavedProgress p;
  p.SetCurrentLevel(4);
  // The store holds whole coins, so 12 is saved while this object goes on counting with 12.9. The
  // fraction lasts only as long as the object.
  p.SetCoins(12.9f);
  EXPECT_EQ(BinaryPrefs::GetInt(Constants::Coins, 0), 12) << "stored truncated";
  EXPECT_FLOAT_EQ(p.Coins(), 12.9f) << "the float copy is kept";
  // Someone else writes the store: levels follow, coins do not.
  BinaryPrefs::SetInt(Constants::CurrentLevel, 9);
  BinaryPrefs::SetInt(Constants::Coins, 500);
  // Levels are read from the store at each call. Code that changes coins must go through this
  // object, since a direct write to the store is not noticed.
  EXPECT_EQ(p.CurrentLevel(), 9);
  EXPECT_FLOAT_EQ(p.Coins(), 12.9f);
  // Written values survive a flush and a restart.
  BinaryPrefs::ForceSave();
  // Discards what is held in memory, so the next reads can find only what the flush saved.
  BinaryPrefs::DropUnsaved();
  // The new object has no float copy yet and takes the stored 500.
  SavedProgress again;
  EXPECT_EQ(again.CurrentLevel(), 9);
  EXPECT_EQ(again.Coins(), 500.0f);
}

}  // namespace
