// The floating indents of a cell: records relative to the left edge, owned
// records that narrow only their owner's content, and the bottoms that the
// layout asks for when it clears floats or looks for a wider line.
#include <gtest/gtest.h>

#include "controls/html/layout/IndentManager.h"
#include "platform/base/Object.h"

TEST(IndentManagerTest, RecordsAreRelativeToTheLeftEdge)
{
  IndentManager M;
  M.Reset(10, 200);
  EXPECT_EQ(M.LeftIndent(0), 10);
  EXPECT_EQ(M.RightSide(0), 200);
  M.SetLeftBottom(M.AddLeft(40, 5), 50);
  M.SetLeftBottom(M.AddLeft(20, 0), 80);
  M.SetRightBottom(M.AddRight(150, 0), 30);
  M.SetRightBottom(M.AddRight(170, 0), 60);
  EXPECT_EQ(M.LeftIndent(10), 50);   // the widest of the two: 10 + 40
  EXPECT_EQ(M.LeftIndent(50), 30);   // a record's bottom is outside its range
  EXPECT_EQ(M.LeftIndent(80), 10);
  EXPECT_EQ(M.RightSide(10), 160);   // the nearest: 10 + 150
  EXPECT_EQ(M.RightSide(30), 180);
  EXPECT_EQ(M.RightSide(60), 200);
}

TEST(IndentManagerTest, ARecordOfAnotherOwnerLeavesTheLinesAlone)
{
  IndentManager M;
  M.Reset(0, 100);
  TObject Outer, Inner;
  M.CurrentOwner = &Outer;
  M.SetLeftBottom(M.AddLeft(30, 0), 40);
  M.CurrentOwner = &Inner;
  EXPECT_EQ(M.LeftIndent(10), 0);
  M.CurrentOwner = &Outer;
  EXPECT_EQ(M.LeftIndent(10), 30);
  // Owned records count for no float bottom.
  EXPECT_EQ(M.FloatsBottom(), 0);
  M.CurrentOwner = nullptr;
  EXPECT_EQ(M.LeftIndent(10), 0);
}

TEST(IndentManagerTest, BottomsOfTheUnownedFloats)
{
  IndentManager M;
  M.Reset(0, 100);
  int Left = -1, Right = -1;
  M.ClearPositions(Left, Right);
  EXPECT_EQ(Left, 0);
  EXPECT_EQ(Right, 0);
  EXPECT_EQ(M.NextWiderY(25), 25);  // no records: the y given
  M.SetLeftBottom(M.AddLeft(20, 0), 40);
  M.SetRightBottom(M.AddRight(70, 10), 60);
  M.ClearPositions(Left, Right);
  EXPECT_EQ(Left, 41);
  EXPECT_EQ(Right, 61);
  EXPECT_EQ(M.FloatsBottom(), 60);
  EXPECT_EQ(M.NextWiderY(25), 40);
  EXPECT_EQ(M.NextWiderY(40), 60);
  M.DeleteLeft(0);
  EXPECT_EQ(M.LeftIndent(5), 0);
  M.Clear();
  EXPECT_EQ(M.RightSide(20), 100);
}
