--sql
INSERT INTO Player(ID, Name, Team, Handicap) VALUES (1, 'Smith', 1, 12.5), (2, 'Jones', 1, 8);
CREATE TABLE Step (Number INTEGER PRIMARY KEY, Caption TEXT NOT NULL, Undone INTEGER NOT NULL CHECK (Undone IN (0, 1))) STRICT;
CREATE TABLE StepRecord (Step INTEGER NOT NULL, Place INTEGER NOT NULL, RecordTable TEXT NOT NULL, BeforeImage BLOB, AfterImage BLOB, PRIMARY KEY (Step, Place)) STRICT;
INSERT INTO Step VALUES (1, 'Delete player Adams Bob', 0), (2, 'Add team Eagles', 1), (3, 'Update course', 0);
INSERT INTO StepRecord VALUES (1, 1, 'Player', zeroblob(357), NULL), (2, 1, 'Team', NULL, zeroblob(57)), (3, 1, 'Course', zeroblob(59), zeroblob(58)), (3, 2, 'Nothing', NULL, NULL);
