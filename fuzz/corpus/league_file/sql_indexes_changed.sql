--sql
DROP INDEX Player_NameIndex; CREATE INDEX Player_NameIndex ON Player(Name DESC);
DROP INDEX Team_IdIndex; CREATE INDEX Team_IdIndex ON Team(ID);
INSERT INTO Team(ID) VALUES (1), (1), (1);