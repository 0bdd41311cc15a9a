--sql
CREATE TABLE Step (Number, Caption);
INSERT INTO Step VALUES ('one', X'FF00'), (NULL, NULL);
CREATE TABLE StepRecord (Step, RecordTable);
INSERT INTO StepRecord VALUES (1, 'Player');
