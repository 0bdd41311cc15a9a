--sql
INSERT INTO Player(ID, Name, Team) VALUES ('seven', 5, 1.5), (9e300, 'x', -1);
INSERT INTO Team(ID, TotalPoints) VALUES (1, 'lots'), (2.5, 1e308);
INSERT INTO Config(RcdType, Lines) VALUES ('X', 'many');