--sql
DROP TABLE Round; CREATE TABLE Round(x);