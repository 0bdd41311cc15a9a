--sql
DELETE FROM Config; INSERT INTO Config(RcdType) VALUES (NULL);