-- The first version of the local results database. GUIDs are lower-case text, times ISO 8601 UTC text
-- ("2026-01-31T09:30:00Z"), results real numbers.
create table Version (
    Version integer not null
);
insert into Version (Version) values (1);

-- Activities whose encounter results are also kept on the device.
create table TrackedActivity (
    ActivityID text not null primary key
);

-- One encounter result of a student in an activity unit.
create table Progress (
    ID text not null primary key,
    ActivityID text not null,
    UnitNumber integer not null,
    StudentID integer not null,
    CompletedAt text not null,
    EncounterID text not null,
    Result real not null
);
create index ProgressByActivityUnit on Progress (ActivityID, UnitNumber, StudentID);

-- The unit test's results are kept on the device too: the unit review reads them when offline.
insert into TrackedActivity (ActivityID) values ('debd88fe-7157-4a1b-9e4e-5089181a7711');
