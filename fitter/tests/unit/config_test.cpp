/*
 * Sends device configurations to fuses and back, and checks the layout tables that this trip rests
 * on. Random configurations, built by random_config out of rows from random_row, are encoded,
 * decoded, encoded again and compared for each pair in kEveryMode. The layout tests walk pins
 * against array columns and OLMC rows against the array's rows. Each random test seeds its own
 * engine with a constant, so a failure comes back on the next run.
 */
#include "config.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "refusal.h"

namespace galfit {
namespace {

// Columns come in pairs, the true literal at even c and its complement at c + 1, and at most one
// of a pair is set, so no product contradicts itself. At c = 4 a pick of 2 sets bit 4 + 2 - 1 = 5;
// a pick of 0 leaves both clear.
Row random_row(const DeviceLayout& device, std::mt19937& random) {
  Row row = 0;
  std::uniform_int_distribution<int> pick(0, 2);
  for (int c = 0; c < device.columns; c += 2) {
    int literal = pick(random);  // none, true, complement
    // The shift is done in Row's own type: the GAL22V10 has 44 columns, more than an int has bits.
    if (literal) row |= Row{1} << (c + literal - 1);
  }
  return row;
}

// Draws only what the kind and mode can express, because the round trip expects the fields back
// unchanged.
DeviceConfig random_config(DeviceKind kind, Mode mode, std::mt19937& random) {
  DeviceConfig config = DeviceConfig::blank(kind, mode);
  const DeviceLayout& device = config.layout();
  std::bernoulli_distribution coin;
  for (int i = 0; i < device.olmc_count; ++i) {
    OlmcConfig& o = config.olmcs[static_cast<std::size_t>(i)];
    // A PAL's registers are wired in, bit i of pal_registered for OLMC i; the coin is tossed only
    // where a GAL leaves the choice open.
    o.registered = device.family == Family::Pal
                       ? (device.pal_registered >> i) & 1
                       : (mode == Mode::Registered || kind == DeviceKind::Gal22V10) && coin(random);
    o.active_high = device.family != Family::Pal && coin(random);  // every PAL output is active low
    if (mode == Mode::Simple) {
      o.enable = coin(random) ? Enable::Always : Enable::Never;
    } else if (o.registered && kind != DeviceKind::Gal22V10) {
      o.enable = Enable::Pin;
    } else {
      o.enable = Enable::Row;
      o.enable_row = random_row(device, random);
    }
    // The row count depends on o.registered, so that choice has to be settled before this call.
    int rows = product_rows(device, config.mode, i, o.registered);
    o.products.assign(static_cast<std::size_t>(rows), false_row(device));
    for (Row& row : o.products) {
      if (coin(random)) row = random_row(device, random);
    }
  }
  if (kind == DeviceKind::Gal22V10) {
    config.reset = random_row(device, random);
    config.preset = false_row(device);
  }
  config.signature = "sig";
  return config;
}

// Every mode of every device; a PAL has one.
const std::pair<DeviceKind, Mode> kEveryMode[] = {
    {DeviceKind::Gal16V8, Mode::Simple},     {DeviceKind::Gal16V8, Mode::Complex},
    {DeviceKind::Gal16V8, Mode::Registered}, {DeviceKind::Gal20V8, Mode::Simple},
    {DeviceKind::Gal20V8, Mode::Complex},    {DeviceKind::Gal20V8, Mode::Registered},
    {DeviceKind::Gal22V10, Mode::Only},      {DeviceKind::Pal16L8, Mode::Complex},
    {DeviceKind::Pal16R4, Mode::Registered}, {DeviceKind::Pal20R6, Mode::Registered}};

TEST(Config, EncodesAndDecodesEveryModeAlike) {
  std::mt19937 random(16);
  for (const auto& [kind, mode] : kEveryMode) {
    for (int round = 0; round < 20; ++round) {
      DeviceConfig config = random_config(kind, mode, random);
      std::vector<bool> fuses = encode_fuses(config);
      EXPECT_EQ(static_cast<int>(fuses.size()), config.layout().fuses);
      DeviceConfig back = decode_fuses(kind, fuses);
      // Comparing the fuses as well covers the fields not compared one by one below, such as the
      // enables and the reset row.
      EXPECT_EQ(encode_fuses(back), fuses);
      EXPECT_EQ(back.mode, config.mode);
      if (config.layout().signature_fuse >= 0) {
        EXPECT_EQ(back.signature.substr(0, 3), "sig");
      }
      for (std::size_t i = 0; i < config.olmcs.size(); ++i) {
        EXPECT_EQ(back.olmcs[i].registered, config.olmcs[i].registered);
        EXPECT_EQ(back.olmcs[i].active_high, config.olmcs[i].active_high);
        EXPECT_EQ(back.olmcs[i].products, config.olmcs[i].products);
      }
    }
  }
}

TEST(Config, RefusesTheModeFusesThatMakeNoMode) {
  for (DeviceKind kind : {DeviceKind::Gal16V8, DeviceKind::Gal20V8}) {
    std::vector<bool> fuses = encode_fuses(DeviceConfig::blank(kind, Mode::Registered));
    // Registered mode is SYN 0 with AC0 1, so clearing one fuse is enough to reach the unused
    // pair.
    fuses[static_cast<std::size_t>(layout_of(kind).v8.ac0)] = false;  // SYN 0, AC0 0
    EXPECT_THROW(decode_fuses(kind, fuses), Refusal);
  }
}

// Each mode's pins give each pair of columns once, and the column a pin
// feeds leads back to the pin.
TEST(Device, ColumnsOfEveryModeArePairsOfTheArray) {
  for (const auto& [kind, mode] : kEveryMode) {
    const DeviceLayout& device = layout_of(kind);
    std::set<int> columns;
    for (int pin = 1; pin <= device.pins; ++pin) {
      int column = column_of_pin(device, mode, pin);
      if (column < 0) continue;
      EXPECT_EQ(column % 2, 0);
      EXPECT_TRUE(columns.insert(column).second) << pin;
      // The odd column, the complement's, is looked up, so both halves of the pair must lead to
      // the same pin.
      EXPECT_EQ(pin_of_column(device, mode, column + 1), pin);
    }
    // The columns found are even and distinct, so this count leaves no pair without a pin.
    EXPECT_EQ(static_cast<int>(columns.size()) * 2, device.columns) << mode_name(mode);
  }
}

TEST(Device, RowsOfTheOlmcsTileTheArray) {
  for (DeviceKind kind : {DeviceKind::Gal16V8, DeviceKind::Gal20V8, DeviceKind::Gal22V10}) {
    const DeviceLayout& device = layout_of(kind);
    int next = kind == DeviceKind::Gal22V10 ? 1 : 0;  // row 0 is the GAL22V10's AR
    for (int i = 0; i < device.olmc_count; ++i) {
      EXPECT_EQ(device.olmcs[i].first_row, next);
      next += device.olmcs[i].rows;
    }
    EXPECT_EQ(next, kind == DeviceKind::Gal22V10 ? k22V10PresetRow : device.rows);
  }
}

}  // namespace
}  // namespace galfit
